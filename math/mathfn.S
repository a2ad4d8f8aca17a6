// The numbered math functions.  Each is written for the x87 unit with one
// frame layout, which the floating-point exception route relies on:
//
//    16(%ebp)  second argument          8(%ebp)  first argument (argument area)
//     4(%ebp)  return address           0(%ebp)  caller's %ebp
//    -4(%ebp)  guard: return-address slot (4(%ebp))
//    -8(%ebp)  guard: handler           -12(%ebp) guard: previous record
//   -24(%ebp)  double temporary         -28(%ebp) control word scratch
//   -40(%ebp)  scratch
//
// Only %eax, %ecx and %edx are used, so that the exception route can resume
// the caller as if the function had returned (its %ebp and return address
// are all it has to restore).  Every function waits for pending exceptions
// before it unlinks its guard, so that a fault raised by its last operation is
// still attributed to it; each has a function-range entry carrying its number.

#define ARG1  8(%ebp)
#define ARG1H 12(%ebp)
#define ARG2  16(%ebp)
#define ARG2H 20(%ebp)
#define TMP   -24(%ebp)
#define CWS   -28(%ebp)
#define CWN   -26(%ebp)
#define SCR   -40(%ebp)
#define SCR2  -32(%ebp)

        .macro ENTER name
        .globl \name
        .type \name,@function
        .p2align 4
\name:
        .cfi_startproc
        pushl %ebp
        .cfi_def_cfa_offset 8
        .cfi_offset %ebp, -8
        movl %esp, %ebp
        .cfi_def_cfa_register %ebp
        subl $40, %esp
        movl _HostChain, %eax
        movl %eax, -12(%ebp)
        movl $_critlib_except, -8(%ebp)
        leal 4(%ebp), %eax
        movl %eax, -4(%ebp)
        leal -12(%ebp), %eax
        movl %eax, _HostChain
        .endm

        // Wait for pending exceptions, unlink the guard, return.
        .macro RETURN
        fwait
        movl -12(%ebp), %ecx
        movl %ecx, _HostChain
        .cfi_remember_state
        leave
        .cfi_def_cfa %esp, 4
        ret
        .cfi_restore_state
        .endm

        // The function's range entry: [name, end), library math code, number.
        .macro FINISH name, num
.L\name\()_end:
        .cfi_endproc
        .size \name, . - \name
        .pushsection vxrt_mathfr,"aw"
        .long \name, .L\name\()_end, 0xC0000000 + \num
        .popsection
        .endm

        // A case the function detects itself: _MathError (number, code, the
        // argument area, the saved unit state) replaces the unit's state by
        // one holding the result.
        .macro MATHERR num, code
        subl $112, %esp
        fnsave (%esp)
        movl %esp, %eax
        pushl %eax
        leal 8(%ebp), %eax
        pushl %eax
        pushl $\code
        pushl $\num
        call _MathError
        addl $16, %esp
        frstor (%esp)
        addl $112, %esp
        .endm

        // Goes on at label back unless the double at lo/hi is an infinity and
        // invalid is masked.  Unmasked, the computation's invalid operation
        // (inf - inf) is the error route's, as for every other function; with
        // exceptions masked the caller gets the function's limit instead of
        // the unit's NaN.
        .macro MASKED_INF lo, hi, back
        cmpl $0, \lo
        jne \back
        movl \hi, %eax
        andl $0x7FFFFFFF, %eax
        cmpl $0x7FF00000, %eax
        jne \back
        fnstcw CWS
        testb $1, CWS
        jz \back
        .endm

        // Jumps to label to when the double's exponent is all ones (an
        // infinity or a NaN).
        .macro IF_NONFINITE hi, to
        movl \hi, %eax
        notl %eax
        testl $0x7FF00000, %eax
        jz \to
        .endm

        // Rounding to nearest for a computation that relies on it (argument
        // reduction, the unit's constants), whatever the caller's mode: the
        // caller's word is kept in CWS; NEAREST_END gives it back.  Nothing
        // is loaded when the caller rounds to nearest already.
        .macro NEAREST_BEGIN
        fnstcw CWS
        movzwl CWS, %eax
        testl $0x0C00, %eax
        jz .Lnb\@
        andl $0xF3FF, %eax
        movw %ax, CWN
        fldcw CWN
.Lnb\@:
        .endm
        .macro NEAREST_END
        testw $0x0C00, CWS
        jz .Lne\@
        fldcw CWS
.Lne\@:
        .endm

        // The result converted once to a double, so that overflow and
        // underflow are raised while the function runs.
        .macro TODOUBLE
        fstpl TMP
        fldl TMP
        .endm

        // st0 = t  ->  st0 = 2^t: n = t rounded, (2^(t-n) - 1) + 1 scaled by 2^n.
        .macro EXP2
        fld %st(0)
        frndint
        fxch
        fsub %st(1), %st
        f2xm1
        fld1
        faddp
        fscale
        fstp %st(1)
        .endm

        // st0 = x  ->  st0 = e^x
        .macro EXPE
        fldl2e
        fmulp
        EXP2
        .endm

        // st0 = v  ->  st0 = sum c(k) v^k for n extended coefficients, highest first.
        .macro HORNER tab, n
        leal \tab, %edx
        movl $(\n-1), %ecx
        fldt (%edx)
.Lh\@: addl $12, %edx
        fmul %st(1), %st
        fldt (%edx)
        faddp
        decl %ecx
        jnz .Lh\@
        fstp %st(1)
        .endm

        // st0 = v  ->  st0 = P((v - m)/h) for a table {m, 1/h, c(top) ... c(0)}
        // of n extended coefficients.
        .macro POLY tab, n
        fldt \tab
        fsubr %st(1), %st
        fstp %st(1)
        fldt \tab+12
        fmulp
        HORNER \tab+24, \n
        .endm


        // Compare st0 with a memory constant (popping nothing): the flags are
        // those of "constant ? st0" (ja: st0 < constant; unordered: ZF PF CF).
        .macro CMPC op, const
        \op \const
        fucomip %st(1), %st
        .endm

        .section .rodata
        .p2align 3
.Ltwo53:        .double 9007199254740992.0
.Lhalf:         .double 0.5
.Ltwo:          .double 2.0
.Lthree:        .double 3.0
.Lfour:         .double 4.0
.Lten:          .double 10.0
.Ltwenty:       .double 20.0
.Lseventh:      .double 0.015625                // 1/64
.Lone_half_five: .double 1.5
.Ltwo_half_five: .double 2.5
.Leight:        .double 8.0
.Ltwo31:        .double 2147483648.0
.Lk32768:       .double 32768.0
.Lsplit:        .double 4294967297.0            // 2^32 + 1
.Lp1:           .double 1.5707963267341256
.Lp2:           .double 6.077100506303966e-11
.Lp3:           .double 2.0222662487111665e-21
.Ld1:           .double 2.5082788057115557e-20
.Ld2:           .double 6.226102964636558e-30
.Lerfbound:     .float 6.6                      // 6.599999904632568
        .p2align 4
.Lp4:           .tfloat 8.4784276603688996439587015e-32
.Le:            .tfloat 2.5082788063341660117786635e-20
.Ld3:           .tfloat 5.2784739969746682658802300e-40
.Llnsqrt2pi:    .tfloat 0.91893853320467274178032973640561764
.Lln2:          .tfloat 0.69314718055994530941723212145817657
        .text

// Where the floating-point exception route resumes a math function whose
// error it has handled: the result is on the register stack; the function's
// own frame (%ebp) is all that is left to undo.
        .globl _VxMathReturn
        .type _VxMathReturn,@function
        .p2align 4
_VxMathReturn:
        movl -12(%ebp), %ecx
        movl %ecx, _HostChain
        leave
        ret
        .size _VxMathReturn, . - _VxMathReturn

// ---------------------------------------------------------------- simple ones

        // The unit's 64-bit root, rounded to a double, is the correctly rounded
        // root except when it lies exactly halfway between two doubles (its
        // low 11 bits 0x400; the exact root never does): then the root is
        // taken again under 53-bit precision control, which rounds once.
        ENTER sqrt
        fldl ARG1
        fsqrt
        fld %st(0)
        fstpt SCR
        movl SCR, %eax
        andl $0x7FF, %eax
        cmpl $0x400, %eax
        je 1f
        TODOUBLE
        RETURN
1:      fstp %st(0)
        fnstcw CWS
        movzwl CWS, %eax
        andl $0xFCFF, %eax
        orl $0x0200, %eax
        movw %ax, CWN
        fldcw CWN
        fldl ARG1
        fsqrt
        fldcw CWS
        RETURN
        FINISH sqrt, 18

        ENTER fabs
        fldl ARG1
        fabs
        RETURN
        FINISH fabs, 23

        ENTER log
        fldln2
        fldl ARG1
        fyl2x
        RETURN
        FINISH log, 0

        ENTER log10
        fldlg2
        fldl ARG1
        fyl2x
        RETURN
        FINISH log10, 1

        ENTER exp
        IF_NONFINITE ARG1H, .Lexp_nf
.Lexp_go:
        fldl ARG1
        EXPE
        TODOUBLE
        RETURN
.Lexp_nf:
        MASKED_INF ARG1, ARG1H, .Lexp_go
        testb $0x80, 15(%ebp)    // e^inf = inf, e^-inf = +0
        jnz 1f
        fldl ARG1
        RETURN
1:      fldz
        RETURN
        FINISH exp, 3

        ENTER atan
        fldl ARG1
        fld1
        fpatan
        RETURN
        FINISH atan, 8

        // arctangent of x over sqrt((1 + x)(1 - x))
        ENTER asin
        fldl ARG1
        fld1
        fadd %st(1), %st
        fld1
        fsub %st(2), %st
        fmulp
        fsqrt
        fpatan
        RETURN
        FINISH asin, 6

        ENTER acos
        fldl ARG1
        fld1
        fadd %st(1), %st
        fld1
        fsub %st(2), %st
        fmulp
        fsqrt
        fldz                     // +0, not the -0 of (1 + x)(1 - x) rounding down
        fucomip %st(1), %st
        jne 1f
        jp 1f
        fabs
1:      fxch
        fpatan
        RETURN
        FINISH acos, 7

        // atan2 (y, x): both zero is a domain error.
        ENTER atan2
        fldl ARG1
        fldz
        fucomip %st(1), %st
        jne 1f
        jp 1f
        fldl ARG2
        fldz
        fucomip %st(1), %st
        fstp %st(0)
        jne 1f
        jp 1f
        fstp %st(0)
        MATHERR 9, 2014
        RETURN
1:      fldl ARG2
        fpatan
        TODOUBLE
        RETURN
        FINISH atan2, 9

        ENTER ldexp
        fildl ARG2
        fldl ARG1
        fscale
        fstp %st(1)
        TODOUBLE
        RETURN
        FINISH ldexp, 28

        // frexp (x, int *e): the significand in [1, 2) halved, exponent + 1.
        ENTER frexp
        movl 16(%ebp), %ecx
        fldl ARG1
        fldz
        fucomip %st(1), %st
        jne 1f
        jp 1f
        movl $0, (%ecx)
        RETURN
1:      fxtract
        fmull .Lhalf
        fxch
        fistpl (%ecx)
        incl (%ecx)
        RETURN
        FINISH frexp, 27

        // modf (x, double *ip): x rounded, moved toward zero if that passed x.
        ENTER modf
        movl 16(%ebp), %ecx
        fldl ARG1
        fld %st(0)
        frndint                  // n, x
        fldz
        fucomip %st(2), %st
        ja 2f
        fucomi %st(1), %st       // x >= 0: n > x passed it
        jbe 3f
        fld1
        fsubr %st(1), %st
        fstp %st(1)
        jmp 3f
2:      fucomi %st(1), %st       // x < 0: n < x passed it
        jae 3f
        fld1
        fadd %st(1), %st
        fstp %st(1)
3:      fld %st(0)
        fsubr %st(2), %st        // x - n, n, x
        fstp %st(2)              // n, x - n
        // both parts take the sign of x, a zero part too
        movb 15(%ebp), %al
        fabs
        testb $0x80, %al
        jz 4f
        fchs
4:      fstpl (%ecx)
        fabs
        testb $0x80, %al
        jz 5f
        fchs
5:      RETURN
        FINISH modf, 29

        // floor and ceil round in the caller's mode and step back by one when
        // that passed x: the same integer as rounding down (up) under a
        // control word of their own, without the cost of two control-word
        // loads; ceil(x) is -floor(-x), which keeps the sign of a zero.
        ENTER ceil
        fldl ARG1
        fchs
        fld %st(0)
        frndint
        fucomi %st(1), %st
        jbe 1f
        fld1
        fsubr %st(1), %st
        fstp %st(1)
1:      fstp %st(1)
        fchs
        RETURN
        FINISH ceil, 25

        ENTER floor
        fldl ARG1
        fld %st(0)
        frndint
        fucomi %st(1), %st
        jbe 1f
        fld1
        fsubr %st(1), %st
        fstp %st(1)
1:      fstp %st(1)
        RETURN
        FINISH floor, 26

        // fmod (x, y): partial remainders until complete.
        ENTER fmod
        fldl ARG2
        fldl ARG1
1:      fprem
        fnstsw %ax
        testb $0x80, %al
        jnz 2f
        testw $0x0400, %ax
        jnz 1b
2:      fstp %st(1)
        RETURN
        FINISH fmod, 24

        // sqrt(x² + y²) in extended precision, without scaling; _cabs takes
        // the two doubles of its struct complex in the same places.
        .macro HYPOT name
        ENTER \name
        fldl ARG1
        fmul %st(0), %st
        fldl ARG2
        fmul %st(0), %st
        faddp
        fsqrt
        TODOUBLE
        RETURN
        FINISH \name, 30
        .endm

        HYPOT _hypot
        HYPOT _cabs

// ------------------------------------------------------------------- pow

        // x^y.  y = 0 gives 1 for every x but 0 (code 2006) and a NaN.
        ENTER pow
        movl ARG2H, %eax
        andl $0x7FFFFFFF, %eax
        orl ARG2, %eax
        jz .Lpow_y0
        IF_NONFINITE ARG1H, .Lpow_xnf
        IF_NONFINITE ARG2H, .Lpow_ynf
.Lpow_go:
        fldl ARG2               // y
        fldl ARG1               // x, y
        fldz
        fucomip %st(1), %st
        jp .Lpow_pos            // NaN x: computes a NaN quietly
        jne .Lpow_nz
        // x = 0: y > 0 gives x itself, else code 2006
        fldz
        fucomip %st(2), %st
        jp 2f
        jb 1f
2:      fstp %st(0)
        fstp %st(0)
        MATHERR 5, 2006
        RETURN
1:      fstp %st(1)
        RETURN
.Lpow_nz:
        jb .Lpow_pos            // 0 < x
        // x < 0: an integer y gives |x|^y, negated when y/2 is not an
        // integer; every y of 2^53 or more in magnitude is an even integer;
        // any other y is invalid on the negative x
        fld %st(1)
        fabs
        fldl .Ltwo53
        fucomip %st(1), %st     // 2^53 ? |y|
        fstp %st(0)
        jp .Lpow_pos
        jbe .Lpow_even
        fld %st(1)
        frndint
        fucomip %st(2), %st
        jne .Lpow_pos
        jp .Lpow_pos
        fld %st(1)
        fmull .Lhalf
        fld %st(0)
        frndint
        fucomip %st(1), %st
        fstp %st(0)
        je .Lpow_even
        fabs
        fyl2x
        EXP2
        TODOUBLE
        fchs
        RETURN
.Lpow_even:
        fabs
.Lpow_pos:
        fyl2x                   // y·log2 x
        EXP2
        TODOUBLE
        RETURN
.Lpow_y0:
        movl ARG1H, %eax
        andl $0x7FFFFFFF, %eax
        movl %eax, %ecx
        orl ARG1, %ecx
        jz .Lpow_go             // 0^0
        cmpl $0x7FF00000, %eax
        jb 1f
        ja .Lpow_go             // a NaN x
        cmpl $0, ARG1
        jne .Lpow_go
1:      fld1
        RETURN
        // With exceptions masked, an infinite x or y gives the limit; a NaN
        // (and, unmasked, the error route) is the computation's.
.Lpow_xnf:
        MASKED_INF ARG1, ARG1H, .Lpow_go
        movl ARG2H, %eax        // a NaN y
        andl $0x7FFFFFFF, %eax
        cmpl $0x7FF00000, %eax
        jb 1f
        ja .Lpow_go
        cmpl $0, ARG2
        jne .Lpow_go
1:      // %ecx = 1 for an odd integer y
        xorl %ecx, %ecx
        fldl ARG2
        fld %st(0)
        frndint
        fucomip %st(1), %st
        jne 2f
        jp 2f
        fmull .Lhalf
        fld %st(0)
        frndint
        fucomip %st(1), %st
        je 2f
        incl %ecx
2:      fstp %st(0)
        // (±inf)^y: an infinity for y > 0, a zero for y < 0, negative for a
        // negative x to an odd power
        testb $0x80, 23(%ebp)
        jnz 3f
        fldl ARG1
        fabs
        jmp 4f
3:      fldz
4:      testb $0x80, 15(%ebp)
        jz 5f
        testl %ecx, %ecx
        jz 5f
        fchs
5:      RETURN
.Lpow_ynf:
        MASKED_INF ARG2, ARG2H, .Lpow_go
        movl ARG1H, %eax        // 0^(±inf): the x = 0 rules
        andl $0x7FFFFFFF, %eax
        orl ARG1, %eax
        jz .Lpow_go
        // x^(±inf): 1 for |x| = 1; otherwise an infinity when |x| > 1 and
        // y = +inf or |x| < 1 and y = -inf, else +0
        fldl ARG1
        fabs
        fld1
        fucomip %st(1), %st     // 1 ? |x|
        fstp %st(0)
        je 3f
        seta %cl                // |x| < 1
        movb 23(%ebp), %al
        shrb $7, %al            // y < 0
        cmpb %al, %cl
        jne 2f
        fldl ARG2               // |x| < 1, y = -inf or |x| > 1, y = +inf
        fabs
        RETURN
2:      fldz
        RETURN
3:      fld1
        RETURN
        FINISH pow, 5

// ------------------------------------------------ sine, cosine and tangent

        // st0 = x with |x| known to need reduction  ->  st0 = r, %eax = quadrant.
        // Uses SCR (n as an integer) and SCR2 (n as a double).
        .macro REDUCE
        fld %st(0)
        fabs
        CMPC fldl, .Ltwo31
        fstp %st(0)
        jbe .Lr5\@
        // |x| < 2^31: r = x - n·P1 - n·P2 - n·P3 - n·P4, P the split π/2
        fldpi
        fmull .Lhalf
        fdivr %st(1), %st        // x/P
        frndint                  // n, x
        fistl SCR
        fldl .Lp1
        fmul %st(1), %st
        fsubr %st(2), %st        // x - n·P1, n, x
        fldl .Lp2
        fmul %st(2), %st
        fsubr %st(1), %st
        fstp %st(1)
        fldl .Lp3
        fmul %st(2), %st
        fsubr %st(1), %st
        fstp %st(1)
        fldt .Lp4
        fmul %st(2), %st
        fsubr %st(1), %st
        fstp %st(1)              // r, n, x
        fstp %st(2)
        fstp %st(0)
        movl SCR, %eax
        jmp .Lr6\@
.Lr5\@: // |x| >= 2^31: IEEE remainder by P, corrected by n·(P - π/2)
        fldpi
        fmull .Lhalf             // P, x
        fld %st(1)               // x, P, x
.Lr7\@: fprem1
        fnstsw %ax
        testw $0x0400, %ax
        jnz .Lr7\@
        // quotient's low bits: C0 -> 4, C3 -> 2, C1 -> 1
        xorl %ecx, %ecx
        testw $0x0100, %ax
        jz .Lr8_0\@
        orl $4, %ecx
.Lr8_0\@:      testw $0x4000, %ax
        jz .Lr8_1\@
        orl $2, %ecx
.Lr8_1\@:      testw $0x0200, %ax
        jz .Lr8_2\@
        orl $1, %ecx
.Lr8_2\@:      fxch %st(2)              // x, P, r
        fdiv %st(1), %st         // x/P
        frndint                  // n, P, r
        fstp %st(1)              // n, r
        fldz
        fucomip %st(1), %st
        jbe .Lr8_3\@
        negl %ecx
.Lr8_3\@:      movl %ecx, SCR
        fxch                     // r, n
        fldt .Le
        fmul %st(2), %st
        faddp                    // r + n·E, n
        // n split into halves: h = n·(2^32+1) - (n·(2^32+1) - n), l = n - h
        fld %st(1)
        fmull .Lsplit
        fld %st(0)
        fsub %st(3), %st
        fsubr %st(1), %st
        fstp %st(1)              // h, r, n
        fld %st(2)
        fsub %st(1), %st         // l, h, r, n
        // (h·D1 - h·E) + (l·D1 - l·E)
        fldl .Ld1
        fmul %st(2), %st
        fldt .Le
        fmul %st(3), %st
        fsubr %st(1), %st
        fstp %st(1)              // hD1-hE, l, h, r, n
        fldl .Ld1
        fmul %st(2), %st
        fldt .Le
        fmul %st(3), %st
        fsubr %st(1), %st
        fstp %st(1)              // lD1-lE, hD1-hE, l, h, r, n
        faddp
        // + h·D2 + l·D2
        fldl .Ld2
        fmul %st(3), %st
        faddp
        fldl .Ld2
        fmul %st(2), %st
        faddp                    // c, l, h, r, n
        fstp %st(1)
        fstp %st(1)              // c, r, n
        faddp                    // r', n
        fldt .Ld3
        fmul %st(2), %st
        faddp                    // r'', n
        fstp %st(1)
        movl SCR, %eax
.Lr6\@:
        .endm

        // st0 = x  ->  st0 = f, st1 = x: the unit's function of x directly;
        // the unit's report that x is out of its range (C2) is error 2017.
        // For 2^16 <= |x| < 2^63 the direct result would never be kept
        // (|f|·32768 and g stay below |x|): x goes to label reduce at once.
        .macro DIRECT insn, num, reduce
        movl ARG1H, %eax
        andl $0x7FF00000, %eax
        cmpl $0x40F00000, %eax
        jb .Ldd\@
        cmpl $0x43E00000, %eax
        jae .Ldd\@
        fldl ARG1
        jmp \reduce
.Ldd\@:
        fldl ARG1
        fld %st(0)
        \insn
        fnstsw %ax
        testw $0x0400, %ax
        jz .Ld\@
        fstp %st(0)
        fstp %st(0)
        MATHERR \num, 2017
        RETURN
.Ld\@:
        .endm

        // st0 = g, st1 = f, st2 = x: return f when g >= |x|; otherwise go on
        // with x alone on the stack.
        .macro KEEP_IF_ACCURATE
        fld %st(2)
        fabs
        fucomip %st(1), %st
        fstp %st(0)
        ja .Lk\@
        fstp %st(1)
        RETURN
.Lk\@: fstp %st(0)
        .endm

        // st0 = x  ->  sin (cos when odd) of the reduced x for the quadrant's
        // parity, %eax the quadrant.
        .macro REDUCED_SINCOS even, odd
        REDUCE
        testl $1, %eax
        jnz .Lo\@
        \even
        jmp .Le\@
.Lo\@: \odd
.Le\@:
        .endm

        // st0 = f (fptan's 1.0 popped), st1 = x: g = |f|·32768 if |f| < 1,
        // else 32768/|f|.
        .macro TAN_MEASURE
        fld %st(0)
        fabs
        fld1
        fucomip %st(1), %st
        jbe .Lt\@
        fmull .Lk32768
        jmp .Lu\@
.Lt\@: fdivrl .Lk32768
.Lu\@:
        .endm

        ENTER sin
        DIRECT fsin, 10, .Lsin_reduce
        fld %st(0)               // |f|·32768 >= |x| keeps f
        fabs
        fmull .Lk32768
        KEEP_IF_ACCURATE
.Lsin_reduce:
        NEAREST_BEGIN
        REDUCED_SINCOS fsin, fcos
        testl $2, %eax           // negated for q = 2 or 3
        jz 5f
        fchs
5:      NEAREST_END
        RETURN
        FINISH sin, 10

        ENTER cos
        DIRECT fcos, 11, .Lcos_reduce
        fld %st(0)
        fabs
        fmull .Lk32768
        KEEP_IF_ACCURATE
.Lcos_reduce:
        NEAREST_BEGIN
        REDUCED_SINCOS fcos, fsin
        incl %eax                // negated for q = 1 or 2
        testl $2, %eax
        jz 5f
        fchs
5:      NEAREST_END
        RETURN
        FINISH cos, 11

        ENTER tan
        DIRECT fptan, 12, .Ltan_reduce
        fstp %st(0)              // the 1.0 fptan pushes
        TAN_MEASURE
        KEEP_IF_ACCURATE
.Ltan_reduce:
        NEAREST_BEGIN
        REDUCE
        fptan
        fstp %st(0)
        testl $1, %eax           // -1/tan r for odd q
        jz 5f
        fld1
        fdiv %st(1), %st
        fchs
        fstp %st(1)
5:      NEAREST_END
        RETURN
        FINISH tan, 12

// ------------------------------------------------------------ hyperbolic

        // (E + 1/E)/2
        ENTER cosh
        IF_NONFINITE ARG1H, .Lcosh_nf
.Lcosh_go:
        fldl ARG1
        EXPE
        fld1
        fdiv %st(1), %st
        faddp
        fmull .Lhalf
        TODOUBLE
        RETURN
.Lcosh_nf:
        MASKED_INF ARG1, ARG1H, .Lcosh_go
        fldl ARG1
        fabs
        RETURN
        FINISH cosh, 15

        ENTER sinh
        IF_NONFINITE ARG1H, .Lsinh_nf
.Lsinh_go:
        fldl ARG1
        fldl2e
        fmul %st(1), %st         // t, x
        fld %st(0)
        fabs
        fld1
        fucomip %st(1), %st
        fstp %st(0)
        jbe 1f
        // |t| < 1: e = 2^t - 1, e(e + 2)/(2(e + 1))
        f2xm1
        fstp %st(1)
        fld %st(0)
        faddl .Ltwo              // e+2, e
        fmul %st(1), %st
        fld1
        fadd %st(2), %st
        fadd %st(0), %st         // 2(e+1), e(e+2), e
        fdivr %st(1), %st
        fstp %st(2)
        fstp %st(0)
        TODOUBLE
        RETURN
1:      fstp %st(0)
        EXPE                     // E
        fld1
        fdiv %st(1), %st
        fsubr %st(1), %st
        fstp %st(1)
        fmull .Lhalf
        TODOUBLE
        RETURN
.Lsinh_nf:
        MASKED_INF ARG1, ARG1H, .Lsinh_go
        fldl ARG1
        RETURN
        FINISH sinh, 14

        ENTER tanh
        fldl ARG1
        fld %st(0)
        fabs                     // a, x
        fucomi %st(0), %st
        jp 9f
        fldt .Lln2
        fucomip %st(1), %st
        jb 2f
        // |x| <= ln 2: e = 2^(x·log2 e) - 1, u = e(e + 2), u/(u + 2)
        fstp %st(0)
        fldl2e
        fmulp
        f2xm1
        fld %st(0)
        faddl .Ltwo
        fmulp                    // u
        fld %st(0)
        faddl .Ltwo
        fdivr %st(1), %st
        fstp %st(1)
        RETURN
2:      CMPC fldl, .Ltwenty
        jbe 3f
        // ln 2 < |x| < 20: 1 - 2/(E + 1), E = e^(2|x|)
        fadd %st(0), %st
        EXPE
        fld1
        faddp
        fdivrl .Ltwo
        fld1
        fsub %st(1), %st
        fstp %st(1)
        jmp 4f
3:      fstp %st(0)
        fld1
4:      fldz
        fucomip %st(2), %st
        fstp %st(1)
        jbe 5f
        fchs
5:      RETURN
9:      fstp %st(0)
        RETURN
        FINISH tanh, 16

// ------------------------------------------------------ error functions

        // st0 = a (>= 3)  ->  e^(-a²)/a
        .macro EXPSQ
        fld %st(0)
        fmul %st(0), %st
        fchs
        EXPE
        fdiv %st(1), %st
        .endm

        // The pieces of erf and erfc, st0 = a = |x| (st1 = x):
        // a·P(a²) for a < 1
        .macro ERF_SMALL
        fld %st(0)
        fmul %st(0), %st
        POLY _VxErfP, 14
        fmulp
        .endm
        // erfc(a) = Q(a - centre) for 1 <= a < 3
        .macro ERFC_MID tab, centre
        fsubl \centre
        POLY \tab, 22
        .endm
        // erfc(a) = e^(-a²)·T(v)/a with v = 1/a² (R) or 1/a (S)
        .macro ERFC_TAIL tab, n, square
        EXPSQ                    // e^(-a²)/a, a
        fld1
        fdiv %st(2), %st
        .if \square
        fmul %st(0), %st
        .endif
        POLY \tab, \n
        fmulp
        fstp %st(1)
        .endm
        .macro ONE_MINUS
        fld1
        fsub %st(1), %st
        fstp %st(1)
        .endm
        // a, x on the stack, or the NaN x returned
        .macro ERF_ENTER
        fldl ARG1
        fld %st(0)
        fabs
        fucomi %st(0), %st
        jnp .Lf\@
        fstp %st(0)
        RETURN
.Lf\@:
        .endm

        ENTER _erf
        ERF_ENTER
        CMPC fld1,
        jbe 1f
        ERF_SMALL
        jmp 8f
1:      CMPC fldl, .Ltwo
        jbe 2f
        ERFC_MID _VxErfcQ1, .Lone_half_five
        ONE_MINUS
        jmp 8f
2:      CMPC fldl, .Lthree
        jbe 3f
        ERFC_MID _VxErfcQ2, .Ltwo_half_five
        ONE_MINUS
        jmp 8f
3:      CMPC flds, .Lerfbound
        jbe 4f
        ERFC_TAIL _VxErfcR, 22, 1
        ONE_MINUS
        jmp 8f
4:      fstp %st(0)
        fld1
8:      fldz                     // the sign of x
        fucomip %st(2), %st
        fstp %st(1)
        jbe 7f
        fchs
7:      RETURN
        FINISH _erf, 19

        ENTER _erfc
        IF_NONFINITE ARG1H, .Lerfc_nf
.Lerfc_go:
        ERF_ENTER
        CMPC fld1,
        jbe 1f
        ERF_SMALL                // 1 - a·P'(a²)
        ONE_MINUS
        jmp 8f
1:      CMPC fldl, .Ltwo
        jbe 2f
        ERFC_MID _VxErfcQ1, .Lone_half_five
        jmp 8f
2:      CMPC fldl, .Lthree
        jbe 3f
        ERFC_MID _VxErfcQ2, .Ltwo_half_five
        jmp 8f
3:      CMPC fldl, .Leight
        jbe 4f
        ERFC_TAIL _VxErfcR, 22, 1
        jmp 8f
4:      ERFC_TAIL _VxErfcS, 15, 0
8:      fldz                     // negative x: 2 minus the value for a
        fucomip %st(2), %st
        fstp %st(1)
        jbe 7f
        fsubrl .Ltwo
7:      TODOUBLE
        RETURN
.Lerfc_nf:                       // erfc(inf) = +0, erfc(-inf) = 2
        MASKED_INF ARG1, ARG1H, .Lerfc_go
        fldz
        testb $0x80, 15(%ebp)
        jz 1f
        faddl .Ltwo
1:      RETURN
        FINISH _erfc, 20

// ------------------------------------------------------------------ gamma

        // ln Γ(x) for x > 0
        ENTER _gamma
        IF_NONFINITE ARG1H, .Lgamma_nf
.Lgamma_go:
        fldl ARG1
        fldz
        fucomip %st(1), %st
        jp 0f
        jb 1f
0:      fstp %st(0)              // x <= 0 or a NaN
        MATHERR 22, 2005
        RETURN
1:      CMPC fldl, .Lthree
        jbe 5f
        // 0 < x < 3
        fld %st(0)
        fld1
        fsubr %st(1), %st
        fstp %st(1)              // t = x - 1, x
        fld %st(0)
        fabs
        CMPC fldl, .Lseventh
        fstp %st(0)
        jbe 2f
        // |x - 1| < 1/64: ln(1 + t·P(t))
        fld %st(0)
        POLY _VxGammaP, 9
        fmulp
        fstp %st(1)
        fldln2
        fxch
        fyl2xp1
        RETURN
2:      fld1
        fsubr %st(1), %st
        fstp %st(1)              // t = x - 2, x
        fld %st(0)
        fabs
        CMPC fldl, .Lseventh
        fstp %st(0)
        jbe 3f
        // |x - 2| < 1/64: ln(1 + t·(1 + (1 + t)·P(t)))
        fld %st(0)
        POLY _VxGammaP, 9        // P, t, x
        fld1
        fadd %st(2), %st
        fmulp
        fld1
        faddp
        fmulp
        fstp %st(1)
        fldln2
        fxch
        fyl2xp1
        RETURN
3:      fstp %st(0)
        // p = x(x + 1)... until x + k >= 3; ln(Q(x + k - 3)/p)
        fld1                     // p, z
        fxch                     // z, p
4:      fmul %st(0), %st(1)      // (AT&T: st1 = st1·st0)
        fld1
        faddp
        CMPC fldl, .Lthree
        ja 4b
        fsubl .Lthree
        POLY _VxGammaQ, 17
        fdiv %st(1), %st
        fstp %st(1)
        fldln2
        fxch
        fyl2x
        RETURN
5:      CMPC fldl, .Lten
        jbe 7f
        // 3 <= x < 10: x' = x, p = 1; while x' >= 4: x' -= 1, p *= x'
        fld1
        fxch                     // x', p
6:      CMPC fldl, .Lfour
        ja 8f
        fld1
        fsubr %st(1), %st
        fstp %st(1)
        fmul %st(0), %st(1)
        jmp 6b
8:      fsubl .Lthree
        POLY _VxGammaQ, 17
        fmulp
        fldln2
        fxch
        fyl2x
        RETURN
7:      // x >= 10: (x - 1/2)·ln x - x + ln √(2π) + S(1/x²)/x
        fld1
        fdiv %st(1), %st         // 1/x, x
        fld %st(0)
        fmul %st(0), %st
        HORNER _VxGammaS, 10
        fmulp                    // S/x, x
        fldt .Llnsqrt2pi
        faddp
        fsub %st(1), %st         // c, x
        fldln2
        fld %st(2)
        fyl2x                    // ln x, c, x
        fld %st(2)
        fsubl .Lhalf
        fmulp
        faddp
        fstp %st(1)
        TODOUBLE
        RETURN
.Lgamma_nf:                      // ln Γ(inf) = inf; -inf is x <= 0
        MASKED_INF ARG1, ARG1H, .Lgamma_go
        testb $0x80, 15(%ebp)
        jnz .Lgamma_go
        fldl ARG1
        RETURN
        FINISH _gamma, 22

        .section .note.GNU-stack,"",@progbits
