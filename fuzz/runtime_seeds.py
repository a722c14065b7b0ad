#!/usr/bin/env python3
"""Writes the seeds of the runtime fuzz target for the schema its classes were generated from.

  runtime_seeds.py <schema.xml> <seed folder>

- a valid message of every message type of the schema: the header's and the body's required
  fields, and every repeating group (nested ones too, three deep at most) with two entries of
  the group's first field and the entry's required fields, each field a value of its type (its
  first permitted value, where it has values);
- where the schema is FIX 4.4 as published, the benchmark's mix (bench/make_messages.py):
  orders, fills with parties and contra brokers, book updates of ten entries;
- those messages broken in one way each: the framing (BeginString, BodyLength, CheckSum), an
  unknown MsgType, a tag that is no number, undefined or of another message, a field twice, a
  field without a value or with a value of the wrong format or outside its values, a required
  field missing, a header field after the body, a group's count too high or too low, a group
  entry not beginning with its first field, a data field holding delimiters;
- several messages of one type in one input, separated by form feeds, with fewer entries each
  time, so that a decoder fills the object it made for the first again.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import make_messages  # noqa: E402

SOH = "\001"

# a valid text of each field type, for a field without permitted values
VALUES = {
   "INT": "7", "LENGTH": "4", "NUMINGROUP": "1", "SEQNUM": "3", "TAGNUM": "55", "DAYOFMONTH": "15",
   "FLOAT": "1.5", "QTY": "100", "PRICE": "12.25", "PRICEOFFSET": "-0.25", "AMT": "1000.50",
   "PERCENTAGE": "0.5", "CHAR": "A", "BOOLEAN": "Y", "COUNTRY": "GB", "CURRENCY": "EUR",
   "EXCHANGE": "XLON", "MONTHYEAR": "202401", "UTCTIMESTAMP": "20240102-10:00:00.123",
   "UTCTIMEONLY": "10:00:00", "UTCDATEONLY": "20240102", "UTCDATE": "20240102",
   "LOCALMKTDATE": "20240102", "TZTIMEONLY": "10:00:00Z", "TZTIMESTAMP": "20240102-10:00:00+01:00",
   "DATA": "data", "XMLDATA": "<a/>", "LANGUAGE": "en", "TENOR": "M1",
}
MAX_DEPTH = 3


def value_of(schema, name):
   _, kind, permitted = schema.fields[name]
   if permitted:
      ordered = sorted(permitted)
      return " ".join(ordered[:2]) if kind.startswith("MULTIPLE") else ordered[0]
   return VALUES.get(kind, "TEXT")


def record(schema, element, entries, depth=0):
   """The (tag, value) pairs of a record: its required fields and its groups with `entries`
   entries each (a group without entries left out), in its order."""
   pairs = []
   for name, member, required in schema.members(element):
      if name in ("BeginString", "BodyLength", "MsgType", "CheckSum") or name not in schema.fields:
         continue
      number = schema.fields[name][0]
      if member.tag == "group":
         if depth >= MAX_DEPTH or not entries:
            continue
         entry = record(schema, member, entries, depth + 1)
         first = next(schema.members(member))[0]
         if first in schema.fields and not (entry and entry[0][0] == schema.fields[first][0]):
            entry.insert(0, (schema.fields[first][0], value_of(schema, first)))
         pairs.append((number, str(entries)))
         pairs.extend(entry * entries)
      elif required:
         pairs.append((number, value_of(schema, name)))
   return pairs


def framed(schema, pairs):
   """The bytes of a message of these fields (MsgType first), with BodyLength and CheckSum."""
   body = "".join("%s=%s%s" % (tag, value, SOH) for tag, value in pairs)
   text = "8=%s%s9=%d%s%s" % (schema.begin, SOH, len(body.encode("latin-1")), SOH, body)
   return "%s10=%03d%s" % (text, sum(text.encode("latin-1")) % 256, SOH)


def fields_of(message):
   """The (tag, value) pairs of a framed message from MsgType to before CheckSum."""
   pairs = [tuple(field.split("=", 1)) for field in message.split(SOH) if field]
   return [pair for pair in pairs if pair[0] not in ("8", "9", "10")]


def every_type(schema, entries):
   """A message of each type, its groups with `entries` entries each."""
   header = record(schema, schema.header, entries)
   return [[("35", element.get("msgtype"))] + header + record(schema, element, entries)
           for element in schema.messages.values()]


def count_tags(schema):
   """The tags of the fields that count a repeating group."""
   names = {group.get("name") for element in [schema.header] + list(schema.messages.values()) +
            list(schema.components.values()) for group in element.iter("group")}
   return {schema.fields[name][0] for name in names if name in schema.fields}


def broken(schema, pairs, counts):
   """One message broken in one way each (all but the framing faults framed again)."""
   good = framed(schema, pairs)
   out = [
      good.replace(SOH + "10=", SOH + "10=9", 1),                        # CheckSum of four digits
      good[:-4] + "%03d" % ((int(good[-4:-1]) + 1) % 256) + SOH,        # wrong CheckSum
      good.replace(SOH + "9=", SOH + "9=1", 1),                          # wrong BodyLength
      good.replace("8=", "8=X", 1),                                      # wrong BeginString
      good[:len(good) // 2],                                             # cut short
      good.replace(SOH, "|"),                                            # no SOH at all
      framed(schema, [("35", "ZZ")] + pairs[1:]),                        # unknown MsgType
      framed(schema, pairs + [("x5", "1")]),                             # a tag that is no number
      framed(schema, pairs + [("055", "1")]),                            # a tag with a leading 0
      framed(schema, pairs + [("9999", "1")]),                           # undefined
      framed(schema, pairs + [("0", "1")]),
      framed(schema, pairs + [pairs[-1]]),                               # a field twice
      framed(schema, pairs[:-1] + [(pairs[-1][0], "")]),                 # no value
      framed(schema, pairs[:-1] + [(pairs[-1][0], "Z?\x7f")]),          # wrong format or value
      framed(schema, pairs[:1] + pairs[2:]),                             # a header field missing
      framed(schema, pairs[:1] + pairs[2:] + pairs[1:2]),                # a header field after the body
      framed(schema, pairs[:1] + [("10", "000")] + pairs[1:]),           # CheckSum in the middle
      framed(schema, pairs[:1] + [("90", "5"), ("91", "a\x01=b\x01")] + pairs[1:]),  # data with delimiters
      framed(schema, pairs[:1] + [("90", "99"), ("91", "a")] + pairs[1:]),           # data past the end
   ]
   # the body's last group, else the header's
   at = max((i for i, (tag, _) in enumerate(pairs) if tag in counts and i + 2 < len(pairs)), default=None)
   if at is not None:
      tag, count = pairs[at]
      for changed in (int(count) + 1, int(count) - 1, 999999999):
         out.append(framed(schema, pairs[:at] + [(tag, str(changed))] + pairs[at + 1:]))
      # the entry's first field behind the second
      out.append(framed(schema, pairs[:at + 1] + [pairs[at + 2], pairs[at + 1]] + pairs[at + 3:]))
   return out


def main():
   if len(sys.argv) != 3:
      sys.exit("usage: runtime_seeds.py <schema.xml> <seed folder>")
   schema = make_messages.Schema(sys.argv[1])
   counts = count_tags(schema)
   variants = [every_type(schema, entries) for entries in (2, 1, 0)]
   messages = list(variants[0])
   try:
      for i in range(2):
         for name, make in make_messages.MIX:
            messages.append(fields_of(make_messages.message(schema, name, *make(i))))
   except SystemExit:
      pass  # not the schema of the benchmark's mix
   seeds = [framed(schema, pairs) for pairs in messages]
   # messages with groups in the body (the header may have one), the mix's among them
   with_groups = [pairs for pairs in messages if sum(tag in counts for tag, _ in pairs) > 1]
   for pairs in (with_groups[:4] + with_groups[-4:] if len(with_groups) > 8 else with_groups or messages):
      seeds.extend(broken(schema, pairs, counts))
   # one type again and again: two entries a group, one, none, two
   for two, one, none in zip(*variants):
      if two != none:
         seeds.append("\f".join(framed(schema, pairs) for pairs in (two, one, none, two)))
   os.makedirs(sys.argv[2], exist_ok=True)
   for n, seed in enumerate(seeds):
      with open(os.path.join(sys.argv[2], "seed_%04d" % n), "wb") as f:
         f.write(seed.encode("latin-1"))
   print("seeds for runtime: %d" % len(seeds))


if __name__ == "__main__":
   main()
