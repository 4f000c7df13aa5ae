; Decompressor of method 4, "4 - Standard": all 6912 bytes (bitmap and attributes) go to
; consecutive addresses from the destination, which is the screen's own memory order.
;
; Size      53 bytes, position-independent; the packed stream starts right behind the RET.
; Entry     by CALL, or USR from BASIC, at the DI. Needs the ROM's RET at 0x1792.
; Exit      back to the caller with interrupts enabled. AF, BC, DE, HL, BC', DE' changed;
;           HL', IX and IY kept (BASIC wants HL' and IY intact after USR).
; Stack     2 bytes below the caller's SP.
; Writes    destination .. destination + 6911 and nothing else.
; Patched   18..19  destination, placeholder 16384 (kept at most 58624 so 6912 bytes fit)
;           31      flag byte, placeholder 154
; Fixed     8..9    49 = length - 4, the distance from the CALL's return address to the data
;
; Stream    a byte other than the flag stands for itself; flag, v, n stands for n copies of v
;           (n = 0: 256). A lone data byte equal to the flag is written as flag, flag, 1.
; Registers main set: HL write address, BC bytes left to write.
;           alternate set: DE' read address, B' copies of C' still owed by the current run.

        di                      ; an interrupt between the RET and the POP below would push its
                                ; own return address over the word the POP reads back
        call 0x1792             ; a RET in ROM: returns at once, our address + 4 stays below SP
        dec sp
        dec sp
        pop hl                  ; HL = address of the DEC SP above
        ld de,49                ; length - 4
        add hl,de               ; HL = first packed byte
        push hl
        exx
        pop de                  ; DE' = read address
        ld b,0                  ; B' = no run in progress
        exx
        ld hl,16384             ; destination (patched)
        ld bc,6912
next:   exx
        ld a,b
        cp 0
        jr nz,repeat            ; still inside a run
        ld a,(de)
        cp 154                  ; flag byte (patched)
        inc de
        jr nz,emit              ; an ordinary byte
        ld a,(de)
        ld c,a                  ; C' = run value
        inc de
        ld a,(de)
        ld b,a                  ; B' = run count, 0 meaning 256
        inc de
repeat: dec b
        ld a,c
emit:   exx
        ld (hl),a
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,next
        ei
        ret
