"""The dialogs' money texts by python3's decimal module: reads lines of
"<hex bits of an f32> <text>" and prints each line whose text differs from
the exact amount rounded to whole cents, halves away from zero, written
"$<dollars>.<cents>" or "-$<dollars>.<cents>"; then "checked <count>".
Usage: money_texts.py <file>. Standard library only.
"""
import decimal
import struct
import sys


def money(amount):
    cents = decimal.Decimal(amount).quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP)
    sign = "-" if cents < 0 else ""
    return "%s$%s" % (sign, format(abs(cents), "f"))


def main():
    decimal.getcontext().prec = 200
    count = 0
    with open(sys.argv[1], encoding="utf-8") as source:
        for line in source:
            bits, text = line.split()
            amount = struct.unpack("<f", struct.pack("<I", int(bits, 16)))[0]
            if money(amount) != text:
                print("differs: %s %r -> %s, expected %s" % (bits, amount, text, money(amount)))
            count += 1
    print("checked %d" % count)


if __name__ == "__main__":
    main()
