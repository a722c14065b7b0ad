#!/usr/bin/env python3
"""Writes a synthetic FIX 4.4 style schema for the benchmark.

  make_schema.py [--scale N] [--seed S] [-o FILE]

Scale 1 has the size and shape of FIX 5.0 SP2 in messages (156), components (725) and
repeating groups (561), and 4,033 fields (the published schema has 6,028); scale N has N
times as many of each, up to scale 16. The schema is built from N families of that size
that refer only to their own fields and components. All families have the one structure
drawn from the seed and differ in their names and field numbers, so scale N holds exactly
N times the work of scale 1 and any growth beyond linear shows in the timings. Within a
family:

- one field in ten has values (2 to 180 of them, most with a handful); count fields are
  NUMINGROUP, one for nearly every group;
- most components hold one repeating group; the others hold a list of fields and a few
  component references; a group holds at least one field and references to earlier
  components that bring none of its fields, so groups nest (up to 7 deep) and popular
  components are expanded in many places;
- about half the messages are small, the others expand to 1,300 to 4,600 lines, like
  the published schema's large quote, list and market data messages.

Every message type is a value of MsgType (35), every reference names a defined field or
component, no record holds the same field twice, header and trailer are present, and the
output is the same for the same scale and seed. Field numbers lie in 1 to 65535, the range
zkc accepts, and no two are equal: the header and trailer keep their standard numbers
(below 1000), and family f numbers its fields from 1001 + 4,033 f on, so that 16 families
end at 65,528.
"""

import argparse
import bisect
import random
import sys

# A field number must lie in 1 to 65535: 16 families of this many fields fit above 1000.
FIELDS_PER_FAMILY = 4033
FIRST_FIELD_NUMBER = 1001
MAX_FIELD_NUMBER = 65535
MAX_SCALE = (MAX_FIELD_NUMBER - FIRST_FIELD_NUMBER + 1) // FIELDS_PER_FAMILY
COMPONENTS_PER_FAMILY = 725
GROUPS_PER_FAMILY = 561
COUNT_FIELDS_PER_FAMILY = 507
MESSAGES_PER_FAMILY = 156
MAX_GROUP_DEPTH = 7

WORDS = """Order Qty Price Side Leg Underlying Party Settl Alloc Exec Trade Quote Security Instrument
Market Data Request Report Status Type ID Sub Source Role Date Time Amt Currency Rate Yield Spread
Benchmark Curve Stipulation Commission Position Account Clearing Margin Collateral Contract
Strike Maturity Coupon Issue Issuer Exchange Venue Route Book Entry List Bid Offer Mid Last
Cross Strategy Event Feature Attribute Leg Nested Complex Stream Payment Schedule Period Unit
Reference Ref Link Group Value Fixing Barrier Option Exercise Notional Delivery Volume Count
Limit Stop Peg Discretion Display Target Sender Deliver Hop Sequence Text Encoded Length""".split()

# Field types of the published schema by frequency, the three it uses that zkc does not know
# folded into STRING; NUMINGROUP is given to the count fields of groups.
FIELD_TYPES = [("STRING", 1711), ("INT", 1844), ("CHAR", 152), ("PRICE", 136), ("SEQNUM", 14),
               ("LENGTH", 85), ("AMT", 169), ("QTY", 108), ("CURRENCY", 165),
               ("MULTIPLECHARVALUE", 8), ("EXCHANGE", 17), ("UTCTIMESTAMP", 41),
               ("BOOLEAN", 200), ("LOCALMKTDATE", 366), ("DATA", 75), ("FLOAT", 153),
               ("PERCENTAGE", 153), ("PRICEOFFSET", 56), ("MONTHYEAR", 19), ("XMLDATA", 8),
               ("UTCDATEONLY", 7), ("UTCTIMEONLY", 9), ("MULTIPLESTRINGVALUE", 4),
               ("COUNTRY", 12), ("TZTIMEONLY", 6), ("TZTIMESTAMP", 1), ("LANGUAGE", 1),
               ("TAGNUM", 1)]

# Share of the fields of each type that have values, and how many values a field has.
VALUE_SHARE = {"INT": 491 / 1844, "CHAR": 85 / 152, "STRING": 51 / 1711, "BOOLEAN": 31 / 200,
               "MULTIPLECHARVALUE": 6 / 8, "MULTIPLESTRINGVALUE": 3 / 4}
VALUE_COUNTS = [(1, 4), (2, 163), (3, 124), (4, 95), (5, 43), (6, 45), (7, 30), (8, 20), (9, 14),
                (10, 10), (11, 14), (12, 12), (13, 10), (14, 4), (15, 8), (16, 3), (17, 4),
                (18, 4), (19, 3), (20, 3), (22, 4), (24, 4), (26, 3), (30, 4), (35, 5), (40, 3),
                (50, 3), (60, 3), (80, 3), (100, 2), (125, 1), (164, 1), (182, 1)]
CHAR_ENUMS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"

# Header and trailer, with the standard numbers (all below 1000).
COMMON_FIELDS = [
   (8, "BeginString", "STRING"), (9, "BodyLength", "LENGTH"), (35, "MsgType", "STRING"),
   (49, "SenderCompID", "STRING"), (56, "TargetCompID", "STRING"),
   (115, "OnBehalfOfCompID", "STRING"), (128, "DeliverToCompID", "STRING"),
   (90, "SecureDataLen", "LENGTH"), (91, "SecureData", "DATA"), (34, "MsgSeqNum", "SEQNUM"),
   (50, "SenderSubID", "STRING"), (57, "TargetSubID", "STRING"), (43, "PossDupFlag", "BOOLEAN"),
   (97, "PossResend", "BOOLEAN"), (52, "SendingTime", "UTCTIMESTAMP"),
   (122, "OrigSendingTime", "UTCTIMESTAMP"), (627, "NoHops", "NUMINGROUP"),
   (628, "HopCompID", "STRING"), (629, "HopSendingTime", "UTCTIMESTAMP"),
   (630, "HopRefID", "SEQNUM"), (93, "SignatureLength", "LENGTH"), (89, "Signature", "DATA"),
   (10, "CheckSum", "STRING")]
HEADER = ["BeginString:Y", "BodyLength:Y", "MsgType:Y", "SenderCompID:Y", "TargetCompID:Y",
          "OnBehalfOfCompID:N", "DeliverToCompID:N", "SecureDataLen:N", "SecureData:N",
          "MsgSeqNum:Y", "SenderSubID:N", "TargetSubID:N", "PossDupFlag:N", "PossResend:N",
          "SendingTime:Y", "OrigSendingTime:N"]
HOPS = ["HopCompID:N", "HopSendingTime:N", "HopRefID:N"]
TRAILER = ["SignatureLength:N", "Signature:N", "CheckSum:Y"]


def weighted(rng, table):
   total = sum(w for _, w in table)
   x = rng.uniform(0, total)
   for item, w in table:
      x -= w
      if x <= 0:
         return item
   return table[-1][0]


class Names:
   """Unique CamelCase names for fields, components and messages of the whole schema,
   drawn apart from the structure, so that families of one structure differ in names."""

   def __init__(self):
      self.taken = {name for _, name, _ in COMMON_FIELDS}
      self.rng = random.Random(0)

   def start_family(self, seed, family):
      self.rng = random.Random(seed * 1000003 + family)

   def make(self, prefix="", suffix=""):
      rng = self.rng
      words = "".join(rng.choice(WORDS) for _ in range(rng.choice((2, 2, 3, 3, 4))))
      base = prefix + words + suffix
      name, n = base, 1
      while name in self.taken:
         n += 1
         name = base + str(n)
      self.taken.add(name)
      return name


def upper_snake(name):
   out = []
   for i, c in enumerate(name):
      if c.isupper() and i:
         out.append("_")
      out.append(c.upper())
   return "".join(out)


class NumberSource:
   """Field numbers from FIRST_FIELD_NUMBER up, each once."""

   def __init__(self):
      self.next = FIRST_FIELD_NUMBER

   def take(self):
      n = self.next
      if n > MAX_FIELD_NUMBER:
         raise ValueError("field number %d beyond %d" % (n, MAX_FIELD_NUMBER))
      self.next += 1
      return n


class Component:
   def __init__(self, name, items, top, lines, depth):
      self.name = name
      self.items = items     # ("field", name, req) | ("group", name, req, items) | ("comp", name, req)
      self.top = top         # field numbers this component puts into the record that uses it
      self.lines = lines     # lines it expands to
      self.depth = depth     # deepest group nesting it brings


def make_values(rng, ftype):
   if ftype == "BOOLEAN":
      return [("Y", "YES"), ("N", "NO")]
   count = weighted(rng, VALUE_COUNTS)
   if ftype in ("CHAR", "MULTIPLECHARVALUE"):
      count = min(count, len(CHAR_ENUMS))
      enums = rng.sample(CHAR_ENUMS, count)
   elif ftype == "INT":
      start = rng.choice((0, 1, 1, 100))
      enums = [str(start + i) for i in range(count)]
   else:
      enums, seen = [], set()
      while len(enums) < count:
         e = "".join(rng.choice(CHAR_ENUMS[10:36]) for _ in range(rng.choice((1, 2, 2, 3, 4))))
         if e not in seen:
            seen.add(e)
            enums.append(e)
   values, descriptions = [], set()
   for e in enums:
      d = upper_snake("".join(rng.choice(WORDS) for _ in range(rng.choice((1, 2, 2, 3)))))
      base, n = d, 1
      while d in descriptions:
         n += 1
         d = base + "_" + str(n)
      descriptions.add(d)
      values.append((e, d))
   return values


class Family:
   """One FIX 5.0 SP2 sized unit: fields, components and messages that refer only to each other."""

   def __init__(self, rng, names, numbers):
      self.rng = rng
      self.fields = []       # (number, name, type, values)
      self.number_of = {}
      regular = []
      for _ in range(FIELDS_PER_FAMILY - COUNT_FIELDS_PER_FAMILY):
         ftype = weighted(rng, FIELD_TYPES)
         share = VALUE_SHARE.get(ftype, 0) * 1.05
         values = make_values(rng, ftype) if share and rng.random() < share else []
         regular.append(self.add_field(names.make(), ftype, values, numbers))
      counts = [self.add_field(names.make("No", "s"), "NUMINGROUP", [], numbers)
                for _ in range(COUNT_FIELDS_PER_FAMILY)]
      self.regular_pool = regular
      self.regular_queue = rng.sample(regular, len(regular))
      self.count_queue = rng.sample(counts, len(counts))
      self.count_pool = counts
      self.components = []   # in build order: each refers only to earlier ones
      self.by_lines = []     # (lines, index) sorted, for picking components that fit
      self.build_components(names)
      self.messages = []     # (name, msgcat, items)
      self.build_messages(names)

   def add_field(self, name, ftype, values, numbers):
      number = numbers.take()
      self.fields.append((number, name, ftype, values))
      self.number_of[name] = number
      return name

   def pick_field(self, queue, pool, taken):
      passed = []
      while queue:
         name = queue.pop()
         if self.number_of[name] not in taken:
            queue.extend(reversed(passed))
            return name
         passed.append(name)
      queue.extend(reversed(passed))
      for _ in range(50):
         name = self.rng.choice(pool)
         if self.number_of[name] not in taken:
            return name
      return None

   def add_fields(self, count, items, taken, required_share):
      lines = 0
      for _ in range(count):
         name = self.pick_field(self.regular_queue, self.regular_pool, taken)
         if name is None:
            break
         taken.add(self.number_of[name])
         items.append(("field", name, "Y" if self.rng.random() < required_share else "N"))
         lines += 1
      return lines

   def add_components(self, budget, max_refs, items, taken, depth_room):
      """References to earlier components that fit the line budget; returns lines, depth."""
      lines, depth = 0, 0
      for _ in range(max_refs * 4):
         if max_refs == 0 or budget - lines < 1 or not self.by_lines:
            break
         hi = bisect.bisect_right(self.by_lines, (budget - lines, len(self.components)))
         if hi == 0:
            break
         index = self.by_lines[hi - 1 - int(self.rng.random() ** 3 * hi)][1]
         comp = self.components[index]
         if comp.depth > depth_room or comp.top & taken:
            continue
         taken |= comp.top
         items.append(("comp", comp.name, "Y" if self.rng.random() < 0.3 else "N"))
         lines += comp.lines
         depth = max(depth, comp.depth)
         max_refs -= 1
      return lines, depth

   def build_components(self, names):
      rng = self.rng
      kinds = ["group"] * GROUPS_PER_FAMILY + ["plain"] * (COMPONENTS_PER_FAMILY - GROUPS_PER_FAMILY)
      plans = []
      for kind in kinds:
         u = rng.random()
         if kind == "group":
            target = rng.uniform(1, 12) if u < 0.75 else rng.uniform(30, 600) if u < 0.92 \
               else rng.uniform(1500, 4400)
         else:
            target = rng.uniform(3, 25) if u < 0.7 else rng.uniform(40, 300) if u < 0.95 \
               else rng.uniform(500, 1400)
         plans.append((target, kind))
      plans.sort()
      for target, kind in plans:
         if kind == "group":
            self.add_group_component(names, target)
         else:
            self.add_plain_component(names, target)

   def group_body(self, target, depth_room):
      rng = self.rng
      count = self.pick_field(self.count_queue, self.count_pool, set())
      taken = {self.number_of[count]}
      items = []
      # a group without a field of its own would have an empty traits table, which zkc refuses
      field_count = max(1, min(int(rng.lognormvariate(1.6, 0.9)), 98, int(target)))
      lines = 2 + self.add_fields(field_count, items, taken, 0.15)
      refs = 0 if target < 20 else rng.choice((1, 2, 2, 3, 4, 6, 10, 18))
      more, depth = self.add_components(target - lines, refs, items, taken, depth_room - 1)
      return count, items, lines + more, depth + 1

   def add_group_component(self, names, target):
      count, items, lines, depth = self.group_body(target, MAX_GROUP_DEPTH)
      req = "Y" if self.rng.random() < 0.2 else "N"
      self.register(names.make(suffix="Grp"), [("group", count, req, items)],
                    {self.number_of[count]}, lines, depth)

   def add_plain_component(self, names, target):
      rng = self.rng
      items, taken = [], set()
      field_count = min(max(1, int(rng.lognormvariate(2.3, 0.8))), 60)
      lines = self.add_fields(field_count, items, taken, 0.1)
      refs = rng.choice((0, 1, 2, 2, 3, 4, 6))
      more, depth = self.add_components(target - lines, refs, items, taken, MAX_GROUP_DEPTH)
      self.register(names.make(), items, taken, lines + more, depth)

   def register(self, name, items, top, lines, depth):
      index = len(self.components)
      self.components.append(Component(name, items, top, lines, depth))
      bisect.insort(self.by_lines, (lines, index))

   def build_messages(self, names):
      rng = self.rng
      for _ in range(MESSAGES_PER_FAMILY):
         u = rng.random()
         if u < 0.42:
            target = rng.uniform(2, 160)
         elif u < 0.62:
            target = rng.uniform(1300, 3000)
         else:
            target = rng.uniform(4000, 4600)
         items, taken = [], set()
         field_count = min(max(1, int(rng.lognormvariate(2.6, 0.8))), 101)
         lines = self.add_fields(field_count, items, taken, 0.25)
         self.add_components(target - lines, 40, items, taken, MAX_GROUP_DEPTH)
         rng.shuffle(items)
         self.messages.append((names.make(), "admin" if rng.random() < 0.03 else "app", items))
      # whatever field no component took is placed in a message
      while self.regular_queue:
         name, _, items = rng.choice(self.messages)
         taken = {self.number_of[i[1]] for i in items if i[0] == "field"}
         for i in items:
            if i[0] == "comp":
               taken |= self.component_named(i[1]).top
         field = self.regular_queue.pop()
         if self.number_of[field] not in taken:
            items.append(("field", field, "N"))

   def component_named(self, name):
      if not hasattr(self, "_by_name"):
         self._by_name = {c.name: c for c in self.components}
      return self._by_name[name]


def message_types():
   alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
   for a in alphabet:
      yield a
   for a in alphabet:
      for b in alphabet:
         yield a + b
   for a in alphabet:
      for b in alphabet:
         for c in alphabet:
            yield a + b + c


def attr(text):
   return text.replace("&", "&amp;").replace("'", "&apos;").replace("<", "&lt;")


def write_items(out, items, level):
   pad = " " * level
   for item in items:
      kind = item[0]
      if kind == "group":
         out.append(f"{pad}<group name='{item[1]}' required='{item[2]}'>")
         write_items(out, item[3], level + 1)
         out.append(f"{pad}</group>")
      else:
         tag = "field" if kind == "field" else "component"
         out.append(f"{pad}<{tag} name='{item[1]}' required='{item[2]}' />")


def split_refs(refs):
   return [("field", *r.split(":")) for r in refs]


def write_schema(scale, seed, stream):
   names, numbers = Names(), NumberSource()
   families = []
   for f in range(scale):
      names.start_family(seed, f)
      families.append(Family(random.Random(seed), names, numbers))
   types = message_types()
   messages = []
   for fam in families:
      for name, cat, items in fam.messages:
         messages.append((next(types), name, cat, items))

   out = ["<fix type='FIX' major='4' minor='4' servicepack='0'>", " <header>"]
   write_items(out, split_refs(HEADER), 2)
   out.append("  <group name='NoHops' required='N'>")
   write_items(out, split_refs(HOPS), 3)
   out += ["  </group>", " </header>", " <messages>"]
   for msgtype, name, cat, items in messages:
      out.append(f"  <message name='{name}' msgtype='{msgtype}' msgcat='{cat}'>")
      write_items(out, items, 3)
      out.append("  </message>")
   out += [" </messages>", " <trailer>"]
   write_items(out, split_refs(TRAILER), 2)
   out += [" </trailer>", " <components>"]
   comps = sorted((c for fam in families for c in fam.components), key=lambda c: c.name)
   for comp in comps:
      out.append(f"  <component name='{comp.name}'>")
      write_items(out, comp.items, 3)
      out.append("  </component>")
   out += [" </components>", " <fields>"]
   fields = [(n, name, t, []) for n, name, t in COMMON_FIELDS]
   msgtype_values = [(t, upper_snake(name)) for t, name, _, _ in messages]
   fields = [(n, name, t, msgtype_values if n == 35 else v) for n, name, t, v in fields]
   for fam in families:
      fields += fam.fields
   for number, name, ftype, values in sorted(fields, key=lambda f: f[1]):
      if values:
         out.append(f"  <field number='{number}' name='{name}' type='{ftype}'>")
         for enum, desc in values:
            out.append(f"   <value enum='{attr(enum)}' description='{attr(desc)}' />")
         out.append("  </field>")
      else:
         out.append(f"  <field number='{number}' name='{name}' type='{ftype}' />")
   out += [" </fields>", "</fix>"]
   stream.write("\n".join(out))
   stream.write("\n")


def main():
   parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
   parser.add_argument("--scale", type=int, default=1, help="size in units of FIX 5.0 SP2 (1 to %d)" % MAX_SCALE)
   parser.add_argument("--seed", type=int, default=4)
   parser.add_argument("-o", "--output", help="output file (default: standard output)")
   args = parser.parse_args()
   if not 1 <= args.scale <= MAX_SCALE:
      parser.error("scale must be 1 to %d" % MAX_SCALE)
   if args.output:
      with open(args.output, "w", encoding="ascii") as stream:
         write_schema(args.scale, args.seed, stream)
   else:
      write_schema(args.scale, args.seed, sys.stdout)


if __name__ == "__main__":
   main()
