#!/usr/bin/env python3
"""Independent python3 copy of the browser tables' sorts, answering cases the
C++ tests write.

Usage: sort_models.py CASES ANSWERS

Each case: "g key reversed|v v ..." (guest rows: float32 bits in
hexadecimal) or "b key reversed|i:r i:r ..." (building rows: the integer
value in decimal and the float value's bits in hexadecimal). Answer:
"path|p p ..." with path "S" (standard stable sort), "U" (the unordered
merge) or "-" (an empty range) and the gathered positions in sorted order.
"""

import functools
import math
import struct
import sys

RUN = 7


def f32(bits):
    return struct.unpack("<f", struct.pack("<I", int(bits, 16)))[0]


def guest_before(key, reversed_):
    nan_never = key in (6, 8) or 10 <= key <= 16

    def before(x, y):
        if not nan_never and (math.isnan(x) or math.isnan(y)):
            return True
        return x > y if reversed_ else x < y
    return before


def building_kind(key):
    if key in (18, 23, 27, 26, 28):
        return "int"
    if 19 <= key <= 22:
        return "float"
    return "name"


def building_before(key, reversed_):
    kind = building_kind(key)

    def before(x, y):
        if kind == "int":
            return x[0] > y[0] if reversed_ else x[0] < y[0]
        if kind == "float":
            if math.isnan(x[1]) or math.isnan(y[1]):
                return True
            return x[1] > y[1] if reversed_ else x[1] < y[1]
        return False
    return before


def insertion_run(a, lo, hi, before):
    for i in range(lo + 1, hi):
        r = a[i]
        if before(r, a[lo]):
            a[lo + 1:i + 1] = a[lo:i]
            a[lo] = r
            continue
        j = i
        while j > lo and before(r, a[j - 1]):
            a[j] = a[j - 1]
            j -= 1
        a[j] = r


def merge(a_run, b_run, before):
    out = []
    i = j = 0
    while i < len(a_run) and j < len(b_run):
        if before(b_run[j], a_run[i]):
            out.append(b_run[j])
            j += 1
        else:
            out.append(a_run[i])
            i += 1
    return out + a_run[i:] + b_run[j:]


def merge_pass(src, step, before):
    out = []
    at = 0
    n = len(src)
    while n - at >= 2 * step:
        out += merge(src[at:at + step], src[at + step:at + 2 * step], before)
        at += 2 * step
    first = min(n - at, step)
    out += merge(src[at:at + first], src[at + first:], before)
    return out


def sort_half(half, before):
    for lo in range(0, len(half), RUN):
        insertion_run(half, lo, min(lo + RUN, len(half)), before)
    step = RUN
    while step < len(half):
        buffer = merge_pass(half, step, before)
        step *= 2
        half[:] = merge_pass(buffer, step, before)
        step *= 2
    return half


def unordered(rows, before):
    n = len(rows)
    if n < 2:
        return rows
    split = (n + 1) // 2
    first = sort_half(rows[:split], before)
    second = sort_half(rows[split:], before)
    if n % 2 == 0:
        # Even n: the first half is buffered and merged from the front, the
        # same steps as a pairwise merge of the halves.
        return merge(first, second, before)
    return back(first, second, before)


def back(first, second, before):
    n = len(first) + len(second)
    out = [None] * n
    f = len(first)
    k = len(second)
    at = n
    while f > 0 and k > 0:
        if before(second[k - 1], first[f - 1]):
            at -= 1
            f -= 1
            out[at] = first[f]
        else:
            at -= 1
            k -= 1
            out[at] = second[k]
    out[at - k:at] = second[:k]
    out[:f] = first[:f]
    return out


def stable(rows, before):
    def cmp(x, y):
        if before(x, y):
            return -1
        if before(y, x):
            return 1
        return 0
    return sorted(rows, key=functools.cmp_to_key(cmp))


def answer(line):
    head, _, body = line.partition("|")
    kind, key, reversed_ = head.split()
    key = int(key)
    reversed_ = reversed_ == "1"
    if kind == "g":
        values = [f32(v) for v in body.split()]
        is_unordered = any(math.isnan(v) for v in values)
        value_before = guest_before(key, reversed_)
    else:
        values = []
        for pair in body.split():
            i, r = pair.split(":")
            values.append((int(i), f32(r)))
        is_unordered = building_kind(key) == "float" and any(math.isnan(v[1]) for v in values)
        value_before = building_before(key, reversed_)
    positions = list(range(len(values)))

    def before(x, y):
        return value_before(values[x], values[y])
    if not positions:
        return "-|"
    if is_unordered:
        order = unordered(positions, before)
        path = "U"
    else:
        order = stable(positions, before)
        path = "S"
    return path + "|" + " ".join(str(p) for p in order)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source, open(sys.argv[2], "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
