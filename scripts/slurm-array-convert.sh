#!/bin/bash
# Converts the pictures a list names on a Slurm job array: task I of N takes inputs I, I+N,
# I+2N ... of the list, so the tasks share it out without talking to each other. Outputs mirror
# the listed paths below OUT; a task run again skips what is already there (add --yes to redo).
#
#   find photos -name '*.jpg' > list.txt
#   sbatch --array=1-8 --cpus-per-task=4 scripts/slurm-array-convert.sh list.txt screens --mode 7
#
# The array must count from 1, as --shard does. Any further arguments go to vextor-cli convert.
#SBATCH --job-name=vextor
set -euo pipefail
list=${1:?usage: slurm-array-convert.sh LIST OUT [convert options]}
out=${2:?usage: slurm-array-convert.sh LIST OUT [convert options]}
shift 2
# --jobs is left to its default: the CPUs Slurm gave this task.
exec vextor-cli convert --files-from "$list" --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" -o "$out" "$@"
