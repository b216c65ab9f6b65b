#!/usr/bin/env python3
"""The number forms of the staff dialogs as printf(1) writes them.

Reads a file of cases, one "FORMAT ARGUMENT" per line, and writes one answer
line per case: what printf(1) prints for the format and the argument (an
integer, or a decimal number for "%f"), run without a shell.
usage: printf_forms.py CASES ANSWERS
"""

import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    answers = []
    with open(sys.argv[1], encoding="ascii") as cases:
        for line in cases:
            words = line.split()
            if len(words) != 2:
                continue
            shown = subprocess.run(["printf", words[0], words[1]], check=True, capture_output=True,
                                   env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"}).stdout
            answers.append(shown.decode("ascii"))
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("".join(answer + "\n" for answer in answers))


if __name__ == "__main__":
    main()
