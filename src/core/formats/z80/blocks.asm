; Decompressor of method 2, "2 - Blocks": the bitmap character cell by character cell (24 rows
; of 32 cells, left to right), each cell's 8 lines from the top; then the 768 attributes.
;
; Size      102 bytes, position-independent; the packed stream starts right behind the RET.
; Entry     by CALL, or USR from BASIC, at the DI. Needs the ROM's RET at 0x1792.
; Exit      back to the caller with interrupts enabled. AF, BC, DE, HL, BC', DE' changed;
;           HL', IX and IY kept (BASIC wants HL' and IY intact after USR).
; Stack     4 bytes below the caller's SP.
; Writes    destination .. destination + 6911 and nothing else.
; Patched   18..19  destination, placeholder 16384 (kept at most 58624 so 6912 bytes fit)
;           36, 80  flag byte, placeholder 154 (bitmap decoder, attribute decoder)
;           67..68  attribute address = destination + 6144, placeholder 22528
; Fixed     8..9    98 = length - 4, the distance from the CALL's return address to the data
;
; Stream    a byte other than the flag stands for itself; flag, v, n stands for n copies of v
;           (n = 0: 256). The run in progress carries on from the bitmap into the attributes.
; Registers main set: HL write address; D thirds, C cells (0 = 256), B lines left;
;           BC bytes left in the attribute loop.
;           alternate set: DE' read address, B' copies of C' still owed by the current run.

        di                      ; an interrupt between the RET and the POP below would push its
                                ; own return address over the word the POP reads back
        call 0x1792             ; a RET in ROM: returns at once, our address + 4 stays below SP
        dec sp
        dec sp
        pop hl                  ; HL = address of the DEC SP above
        ld de,98                ; length - 4
        add hl,de               ; HL = first packed byte
        push hl
        exx
        pop de                  ; DE' = read address
        ld b,0                  ; B' = no run in progress
        exx
        ld hl,16384             ; destination (patched)
        ld d,3
third:  push hl                 ; top of the third
        ld c,0                  ; 256 cells in a third, and they follow each other (+1)
cell:   push hl                 ; top line of the cell
        ld b,8
line:   exx
        ld a,b
        cp 0
        jr nz,bmRepeat          ; still inside a run
        ld a,(de)
        cp 154                  ; flag byte (patched)
        inc de
        jr nz,bmEmit            ; an ordinary byte
        ld a,(de)
        ld c,a                  ; C' = run value
        inc de
        ld a,(de)
        ld b,a                  ; B' = run count, 0 meaning 256
        inc de
bmRepeat: dec b
        ld a,c
bmEmit: exx
        ld (hl),a
        inc h                   ; next pixel line of the cell: +256
        djnz line
        pop hl
        inc hl                  ; next cell
        dec c
        jr nz,cell
        pop hl
        ld bc,2048              ; next third
        add hl,bc
        dec d
        jr nz,third
        ld hl,22528             ; attribute address (patched)
        ld bc,768
attr:   exx
        ld a,b
        cp 0
        jr nz,atRepeat
        ld a,(de)
        cp 154                  ; flag byte (patched)
        inc de
        jr nz,atEmit
        ld a,(de)
        ld c,a
        inc de
        ld a,(de)
        ld b,a
        inc de
atRepeat: dec b
        ld a,c
atEmit: exx
        ld (hl),a
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,attr
        ei
        ret
