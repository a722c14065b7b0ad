#!/usr/bin/env python3
"""The benchmark's synthetic schema at its largest scale: every field number lies in 1 to 65535
(zkc refuses any other) and no two are equal; each family adds the same number of fields, values,
messages and components, so scale N is N times the work of scale 1; beyond the largest scale the
script refuses.

  check_make_schema.py <bench/make_schema.py>
"""

import re
import subprocess
import sys


def schema(script, scale):
   return subprocess.run([sys.executable, script, "--scale", str(scale)], check=True, capture_output=True,
                         text=True).stdout


def counts(text):
   return {kind: len(re.findall(pattern, text)) for kind, pattern in
           (("fields", r"<field number="), ("values", r"<value "), ("messages", r"<message "),
            ("components", r"<component name='\w+'>"))}


def main():
   script = sys.argv[1]
   faults = []
   big = schema(script, 16)
   numbers = [int(n) for n in re.findall(r"<field number='(\d+)'", big)]
   outside = [n for n in numbers if not 1 <= n <= 65535]
   if outside:
      faults.append("%d field numbers outside 1 to 65535, the first %d" % (len(outside), outside[0]))
   if len(set(numbers)) != len(numbers):
      faults.append("%d field numbers given twice" % (len(numbers) - len(set(numbers))))
   one, two = counts(schema(script, 1)), counts(schema(script, 2))
   sixteen = counts(big)
   for kind in one:
      family = two[kind] - one[kind]
      if sixteen[kind] - one[kind] != 15 * family:
         faults.append("%s: scale 1 has %d, scale 2 %d, scale 16 %d: not one family more each" %
                       (kind, one[kind], two[kind], sixteen[kind]))
   refused = subprocess.run([sys.executable, script, "--scale", "17"], capture_output=True, text=True)
   if refused.returncode == 0:
      faults.append("scale 17 accepted")
   for fault in faults:
      print(fault)
   return 1 if faults else 0


if __name__ == "__main__":
   sys.exit(main())
