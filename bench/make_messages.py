#!/usr/bin/env python3
"""Writes the runtime benchmark's FIX 4.4 messages, one message a line (fields separated by SOH).

  make_messages.py <FIX44.xml> [--count N] [-o FILE]

The mix is N of each of three messages of an order's life, in turn:
- NewOrderSingle (D): a limit order of an account for an equity, with its handling, time in
  force and capacity;
- ExecutionReport (8): a fill of such an order, partial or whole (ExecType F), with three
  parties (executing firm, trader, clearing firm), the contra brokers of the fill, the last
  quantity, price and market, the order's totals and the commission;
- MarketDataIncrementalRefresh (X): ten entries of a book's update (bids, offers, a trade),
  each with its action, type, id, symbol, price, size, time, position and count of orders.

Each message is written from the schema: its fields in the order the schema gives them (the
components expanded in place, each group's count field where the group is and each entry's
fields in the group's order), the header's first and CheckSum last, BodyLength and CheckSum
computed. A field that the message does not have, a value that is not one of the field's
values, a required field left out or a group entry without the group's first field stops the
script, so that every message is valid for the schema. The N messages of a type differ in
their ids, sequence numbers, times, quantities and prices, and the output is the same for the
same N.
"""

import argparse
import sys
import xml.etree.ElementTree as ET

SOH = "\001"


class Schema:
   def __init__(self, path):
      root = ET.parse(path).getroot()
      self.begin = "FIX.%s.%s" % (root.get("major"), root.get("minor"))
      self.fields = {}
      for field in root.find("fields"):
         values = {value.get("enum") for value in field.findall("value")}
         self.fields[field.get("name")] = (field.get("number"), field.get("type"), values)
      self.components = {c.get("name"): c for c in root.find("components")}
      self.header = root.find("header")
      self.trailer = root.find("trailer")
      self.messages = {m.get("name"): m for m in root.find("messages")}

   def members(self, element):
      """The fields and groups of a record, its components expanded in place, with whether
      each is required (a member of an optional component is not)."""
      for child in element:
         required = child.get("required") == "Y"
         if child.tag == "component":
            for name, member, inner in self.members(self.components[child.get("name")]):
               yield name, member, inner and required
         else:
            yield child.get("name"), child, required


def fault(text):
   sys.exit("make_messages.py: " + text)


def write_record(schema, element, values, where, out):
   """Appends the fields of `values` (name to text, or to a list of entries for a group) in the
   order of the record `element`."""
   left = dict(values)
   for name, member, required in schema.members(element):
      if name not in left:
         if required and name not in ("BeginString", "BodyLength", "MsgType", "CheckSum"):
            fault("%s: the required %s is not given" % (where, name))
         continue
      value = left.pop(name)
      number, kind, permitted = schema.fields[name]
      if member.tag == "group":
         first = next(schema.members(member))[0]
         out.append("%s=%d" % (number, len(value)))
         for i, entry in enumerate(value):
            if first not in entry:
               fault("%s: entry %d of %s does not begin with %s" % (where, i + 1, name, first))
            write_record(schema, member, entry, "%s %s %d" % (where, name, i + 1), out)
         continue
      text = str(value)
      words = text.split(" ") if kind.startswith("MULTIPLE") else [text]
      if permitted and not all(word in permitted for word in words):
         fault("%s: %s is '%s', not one of its values" % (where, name, text))
      out.append("%s=%s" % (number, text))
   if left:
      fault("%s has no field %s" % (where, ", ".join(sorted(left))))


def message(schema, name, header, body):
   element = schema.messages.get(name)
   if element is None:
      fault("the schema has no message %s" % name)
   fields = []
   write_record(schema, schema.header, dict(header, MsgType=element.get("msgtype")), name + " header", fields)
   write_record(schema, element, body, name, fields)
   # BeginString and BodyLength lead; the rest is counted by BodyLength
   rest = SOH.join(f for f in fields if not f.startswith(("8=", "9="))) + SOH
   text = "8=%s%s9=%d%s%s" % (schema.begin, SOH, len(rest.encode()), SOH, rest)
   return "%s10=%03d%s" % (text, sum(text.encode()) % 256, SOH)


SYMBOLS = ["VOD.L", "BARC.L", "HSBA.L", "BP.L", "RIO.L", "GSK.L", "AZN.L", "ULVR.L"]


def clock(i, step_ms=7):
   """A UTC timestamp of the trading day, i steps in."""
   ms = 8 * 3600 * 1000 + i * step_ms
   return "20240102-%02d:%02d:%02d.%03d" % (ms // 3600000 % 24, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def price(i, base=100.0):
   return "%.2f" % (base + (i * 37 % 400) / 100.0)


def header(sender, target, seqnum, i):
   return {"SenderCompID": sender, "TargetCompID": target, "MsgSeqNum": seqnum, "SendingTime": clock(i)}


def new_order(i):
   return header("BUYSIDE", "BROKER", 2 * i + 1, i), {
      "ClOrdID": "ORD%08d" % i, "Account": "ACC%04d" % (i % 97), "HandlInst": "1",
      "Symbol": SYMBOLS[i % len(SYMBOLS)], "SecurityID": "GB%010d" % (i % len(SYMBOLS)),
      "SecurityIDSource": "4", "SecurityExchange": "XLON", "Side": "12"[i % 2],
      "TransactTime": clock(i), "OrderQty": 100 * (1 + i % 50), "OrdType": "2",
      "Price": price(i), "Currency": "GBP", "TimeInForce": "0", "OrderCapacity": "A"}


def fill(i):
   whole = i % 3 == 2
   quantity = 100 * (1 + i % 50)
   last = quantity if whole else quantity // 2
   return header("BROKER", "BUYSIDE", 3 * i + 1, i), {
      "OrderID": "BRK%09d" % i, "ClOrdID": "ORD%08d" % i, "ExecID": "EXE%09d" % i,
      "ExecType": "F", "OrdStatus": "2" if whole else "1", "Account": "ACC%04d" % (i % 97),
      "NoPartyIDs": [{"PartyID": "BROKERFIRM", "PartyIDSource": "D", "PartyRole": "1"},
                     {"PartyID": "TRADER%02d" % (i % 40), "PartyIDSource": "D", "PartyRole": "11"},
                     {"PartyID": "CLEARCO", "PartyIDSource": "D", "PartyRole": "4"}],
      "NoContraBrokers": [{"ContraBroker": "CONTRA%d" % (i % 5), "ContraTradeQty": last // 2,
                           "ContraTradeTime": clock(i)},
                          {"ContraBroker": "CONTRA%d" % ((i + 1) % 5), "ContraTradeQty": last - last // 2,
                           "ContraTradeTime": clock(i)}],
      "Symbol": SYMBOLS[i % len(SYMBOLS)], "SecurityID": "GB%010d" % (i % len(SYMBOLS)),
      "SecurityIDSource": "4", "Side": "12"[i % 2], "OrderQty": quantity, "OrdType": "2",
      "Price": price(i), "Currency": "GBP", "TimeInForce": "0", "LastQty": last,
      "LastPx": price(i), "LastMkt": "XLON", "LastCapacity": "1", "LeavesQty": quantity - last,
      "CumQty": last, "AvgPx": price(i), "TradeDate": "20240102", "TransactTime": clock(i),
      "Commission": "%.2f" % (last * 0.0015), "CommType": "3"}


def book_update(i):
   symbol = SYMBOLS[i % len(SYMBOLS)]
   entries = []
   for k in range(10):
      kind = "2" if k == 9 else "01"[k % 2]
      entries.append({"MDUpdateAction": "0" if k < 6 else "1", "MDEntryType": kind,
                      "MDEntryID": "E%07d%d" % (i, k), "Symbol": symbol,
                      "MDEntryPx": price(i + k // 2, 100.0 + (0.5 if kind == "1" else 0.0)),
                      "MDEntrySize": 100 * (1 + (i + k) % 30), "MDEntryTime": clock(i)[9:],
                      "NumberOfOrders": 1 + (i + k) % 9, "MDEntryPositionNo": 1 + k // 2})
   return header("EXCHANGE", "BUYSIDE", 10 * i + 1, i), {"MDReqID": "BOOK%d" % (i % len(SYMBOLS)),
                                                          "NoMDEntries": entries}


MIX = [("NewOrderSingle", new_order), ("ExecutionReport", fill), ("MarketDataIncrementalRefresh", book_update)]


def main():
   parser = argparse.ArgumentParser(description="Writes the runtime benchmark's FIX 4.4 messages.")
   parser.add_argument("schema")
   parser.add_argument("--count", type=int, default=1000, help="messages of each type (1000)")
   parser.add_argument("-o", "--output", help="the file to write (the standard output)")
   args = parser.parse_args()
   schema = Schema(args.schema)
   lines = []
   for i in range(args.count):
      for name, make in MIX:
         head, body = make(i)
         lines.append(message(schema, name, head, body))
   text = "".join(line + "\n" for line in lines)
   if args.output:
      with open(args.output, "w", encoding="ascii") as out:
         out.write(text)
   else:
      sys.stdout.write(text)


if __name__ == "__main__":
   main()
