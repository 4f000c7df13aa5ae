; Decompressor of method 1, "1 - Columns": the bitmap column by column (32 columns, left
; first), each column's 192 lines from the top; then the 768 attributes in cell order.
;
; Size      115 bytes, position-independent; the packed stream starts right behind the RET.
; Entry     by CALL, or USR from BASIC, at the DI. Needs the ROM's RET at 0x1792.
; Exit      back to the caller with interrupts enabled. AF, BC, DE, HL, BC', DE' changed;
;           HL', IX and IY kept (BASIC wants HL' and IY intact after USR).
; Stack     8 bytes below the caller's SP.
; Writes    destination .. destination + 6911 and nothing else.
; Patched   18..19  destination, placeholder 16384 (kept at most 58624 so 6912 bytes fit)
;           40, 93  flag byte, placeholder 154 (bitmap decoder, attribute decoder)
;           80..81  attribute address = destination + 6144, placeholder 22528
; Fixed     8..9    111 = length - 4, the distance from the CALL's return address to the data
;
; Stream    a byte other than the flag stands for itself; flag, v, n stands for n copies of v
;           (n = 0: 256). The run in progress carries on from the bitmap into the attributes.
; Registers main set: HL write address; D columns, E thirds, C character rows, B lines left;
;           BC bytes left in the attribute loop.
;           alternate set: DE' read address, B' copies of C' still owed by the current run.

        di                      ; an interrupt between the RET and the POP below would push its
                                ; own return address over the word the POP reads back
        call 0x1792             ; a RET in ROM: returns at once, our address + 4 stays below SP
        dec sp
        dec sp
        pop hl                  ; HL = address of the DEC SP above
        ld de,111               ; length - 4
        add hl,de               ; HL = first packed byte
        push hl
        exx
        pop de                  ; DE' = read address
        ld b,0                  ; B' = no run in progress
        exx
        ld hl,16384             ; destination (patched)
        ld d,32
column: push hl                 ; top of the column
        ld e,3
third:  push de
        push hl                 ; top of the third
        ld c,8
row:    push hl                 ; top line of the character row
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
        inc h                   ; next pixel line of the character row: +256
        djnz line
        pop hl
        ld de,32                ; next character row
        add hl,de
        dec c
        jr nz,row
        pop hl
        ld de,2048              ; next third
        add hl,de
        pop de
        dec e
        jr nz,third
        pop hl
        inc hl                  ; next column
        dec d
        jr nz,column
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
