#!/usr/bin/env python3
"""Writes a random schema that zkc should accept, the same one for the same seed.

    random_schema.py <seed> <output.xml>

The schema has a FIX 4.4 header and trailer, fields of every type name (written in
any letter case, with blanks around), realms of every type class (with range
bounds, repeated values and descriptions, and texts full of quotes, backslashes
and trigraph starts), messages holding fields, components and repeating groups
nested several deep, components used by several messages and inside each other,
and the same group defined alike in some places and differently in others.
Names are odd but legal identifiers; now and then one is a name that generated
code itself uses (an engine type, a class member, a realm array suffix), so that
zkc must either refuse the schema or generate code that still compiles.
"""

import random
import sys

TYPE_NAMES = [
    "INT", "LENGTH", "TAGNUM", "SEQNUM", "NUMINGROUP", "DAYOFMONTH", "CHAR", "BOOLEAN", "FLOAT", "QTY",
    "QUANTITY", "PRICE", "PRICEOFFSET", "AMT", "PERCENTAGE", "STRING", "MULTIPLEVALUECHAR",
    "MULTIPLECHARVALUE", "MULTIPLESTRINGVALUE", "MULTIPLEVALUESTRING", "COUNTRY", "CURRENCY", "EXCHANGE",
    "MONTHYEAR", "UTCTIMESTAMP", "UTCTIME", "UTCTIMEONLY", "UTCDATE", "UTCDATEONLY", "LOCALMKTDATE",
    "TZTIMEONLY", "TZTIMESTAMP", "DATA", "XMLDATA", "PATTERN", "TENOR", "RESERVED100PLUS",
    "RESERVED1000PLUS", "RESERVED4000PLUS", "LANGUAGE",
]
INTEGER_TYPES = {"INT", "LENGTH", "TAGNUM", "SEQNUM", "NUMINGROUP", "DAYOFMONTH"}
CHAR_TYPES = {"CHAR", "BOOLEAN"}
FLOAT_TYPES = {"FLOAT", "QTY", "QUANTITY", "PRICE", "PRICEOFFSET", "AMT", "PERCENTAGE"}

# Names that generated code or the engine use themselves, in one scope or another.
TRICKY_NAMES = [
    "header", "trailer", "Message", "MessageBase", "GroupBase", "Router", "Field", "FieldTrait",
    "FieldTrait_Hash_Array", "MsgTable", "FieldTable", "Type2Type", "ZKMetaCntx", "RealmBase", "zkString",
    "Qty", "price", "Length", "data", "size_t", "begin_string", "check_sum", "msg_type", "ctx", "cn",
    "fldpairs", "msgpairs", "realmbases", "Dorir_Router", "Dorir_BaseEntry", "Dorir_BaseMsgEntry",
    "FIX4400", "ZK_FIX4400_API", "_traits", "_ftha", "_msgtype", "_fieldcnt", "_fnum", "_groups",
    "process", "is_admin", "get_msgtype", "get_traits", "get_fieldcnt", "create_group",
    "create_nested_group", "add_field", "add_preamble", "get_groups", "deepctor", "fnum", "mb",
    "_begin_string", "_check_sum", "get_check_sum", "_group_fnum",
]
TRICKY_DESCRIPTIONS = ["realm", "realm_els", "descriptions", "", "lower", "upper", "A", "A_1"]
ODD_TEXT = ['"', "\\", "'", "??=", "??/", "*/", "/*", "<", ">", "&", " ", "#include", "\t"]


class Schema:
    def __init__(self, rnd):
        self.rnd = rnd
        self.names = set()
        self.fields = {}  # number -> dict(name, type, values)
        self.count_fields = []  # numbers of NUMINGROUP fields used as group counts
        self.plain_fields = []  # numbers of other fields

    def identifier(self, tricky=0.01):
        r = self.rnd
        if r.random() < tricky:
            return r.choice(TRICKY_NAMES)
        while True:
            shape = r.random()
            if shape < 0.5:
                name = r.choice(["Fld", "Qx", "No", "Zz", "A", "b", "Trade", "Leg", "Px"]) + str(r.randint(0, 9999))
            elif shape < 0.7:
                name = r.choice(["_", "x_", "Y__", "_q"]) + "".join(
                    r.choice("abcXYZ_019") for _ in range(r.randint(1, 6)))
            elif shape < 0.8:
                name = r.choice("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            elif shape < 0.9:
                name = "Long" + "".join(r.choice("aB9_") for _ in range(r.randint(60, 200)))
            else:
                name = r.choice(["Side", "Price", "Side_", "side", "SIDE", "OrdType", "OrdType_LIMIT"]) + str(
                    r.randint(0, 50))
            if name[0].isdigit() or name.startswith("__") or (name[0] == "_" and name[1:2].isupper()):
                continue
            return name

    def unique_name(self, tricky=0.01):
        for _ in range(100):
            name = self.identifier(tricky)
            if name not in self.names:
                self.names.add(name)
                return name
        raise RuntimeError("no fresh name")

    def odd_text(self, words=3):
        r = self.rnd
        parts = []
        for _ in range(r.randint(1, words)):
            parts.append(r.choice(ODD_TEXT) if r.random() < 0.3 else r.choice(["new", "old", "BUY", "Sell",
                                                                             "x", "42", "Cash (Euro)"]))
        return " ".join(parts) if r.random() < 0.7 else "".join(parts)

    def values_for(self, type_name):
        r = self.rnd
        values = []
        for i in range(r.randint(1, 6)):
            if type_name in INTEGER_TYPES:
                enum = str(r.choice([0, 1, 2, -7, 100, 99999, i * 3]))
            elif type_name in CHAR_TYPES:
                enum = r.choice(list("ABYN019") + ["'", "\\", '"', "?"])
            elif type_name in FLOAT_TYPES:
                enum = r.choice(["0", "1.5", "-0.25", "1e3", "2.", "0.125", str(i)])
            else:
                enum = self.odd_text(2) if r.random() < 0.3 else r.choice(["A", "B", "X1", "0", str(i)])
            description = None
            pick = r.random()
            if pick < 0.1:
                description = r.choice(TRICKY_DESCRIPTIONS)
            elif pick < 0.6:
                description = self.odd_text()
            elif pick < 0.7:
                description = ""
            bound = None
            if r.random() < 0.1:
                bound = r.choice(["lower", "upper", "LOWER"])
            values.append((enum, description, bound))
        return values

    def add_field(self, number, name, type_name, values=None):
        self.fields[number] = dict(name=name, type=type_name, values=values or [])
        return number

    def make_fields(self, count):
        r = self.rnd
        taken = {8, 9, 10, 35}
        for _ in range(count):
            number = r.randint(1, 65000)
            while number in taken:
                number = r.randint(1, 65000)
            taken.add(number)
            type_name = r.choice(TYPE_NAMES)
            values = self.values_for(type_name) if r.random() < 0.35 else []
            self.add_field(number, self.unique_name(), type_name, values)
            self.plain_fields.append(number)
        for _ in range(r.randint(2, 7)):
            number = r.randint(1, 65000)
            while number in taken:
                number = r.randint(1, 65000)
            taken.add(number)
            self.add_field(number, self.unique_name(tricky=0.01), r.choice(["NUMINGROUP", "INT"]))
            self.count_fields.append(number)


def field_ref(schema, number, required=None):
    r = schema.rnd
    return ("field", schema.fields[number]["name"], required or r.choice(["Y", "N", "y", "yes"]))


def make_body(schema, components, depth, max_items, parent=None):
    """A list of children: field references, component references and groups. A
    group holds a group of its own count field only now and then."""
    r = schema.rnd
    body = []
    used = set()
    for _ in range(r.randint(1, max_items)):
        pick = r.random()
        if pick < 0.6 and schema.plain_fields:
            number = r.choice(schema.plain_fields)
            if number not in used:
                used.add(number)
                body.append(field_ref(schema, number))
        elif pick < 0.8 and components:
            body.append(("component", r.choice(components), r.choice(["Y", "N"])))
        elif depth < 4 and schema.count_fields:
            number = r.choice(schema.count_fields)
            if number == parent and r.random() < 0.9:
                continue
            if number not in used:
                used.add(number)
                body.append(make_group(schema, number, components, depth + 1))
    return body


shared_groups = {}


def make_group(schema, number, components, depth):
    r = schema.rnd
    # the same definition again, so that definitions are shared
    if number in shared_groups and r.random() < 0.5:
        return shared_groups[number]
    body = make_body(schema, components, depth, 4, number)
    if not any(item[0] == "field" for item in body):
        body.insert(0, field_ref(schema, r.choice(schema.plain_fields)))  # a group holds fields
    group = ("group", schema.fields[number]["name"], r.choice(["Y", "N"]), body)
    shared_groups.setdefault(number, group)
    return group


def attr(text):
    return "'" + text.replace("&", "&amp;").replace("<", "&lt;").replace("'", "&apos;").replace(
        "\t", "&#9;") + "'"


def write_body(out, body, indent):
    for item in body:
        if item[0] == "field":
            out.append("%s<field name=%s required=%s/>" % (indent, attr(item[1]), attr(item[2])))
        elif item[0] == "component":
            out.append("%s<component name=%s required=%s/>" % (indent, attr(item[1]), attr(item[2])))
        else:
            out.append("%s<group name=%s required=%s>" % (indent, attr(item[1]), attr(item[2])))
            write_body(out, item[3], indent + "  ")
            out.append("%s</group>" % indent)


def generate(seed):
    rnd = random.Random(seed)
    schema = Schema(rnd)
    shared_groups.clear()
    for number, name, type_name in [(8, "BeginString", "STRING"), (9, "BodyLength", "LENGTH"),
                                    (10, "CheckSum", "STRING")]:
        schema.add_field(number, name, type_name)
        schema.names.add(name)
    schema.names.add("MsgType")
    schema.make_fields(rnd.randint(5, 40))

    # components: each may use the ones made before it, so none is recursive
    components = []
    definitions = []
    for _ in range(rnd.randint(0, 5)):
        name = rnd.choice([schema.unique_name(tricky=0), "Odd \"part\" \\ */ ??= " + str(len(components))])
        definitions.append((name, make_body(schema, list(components), 2, 4)))
        components.append(name)

    messages = []
    msgtypes = []
    for i in range(rnd.randint(1, 8)):
        msgtype = rnd.choice([str(i), chr(ord("A") + i), "U" + str(i), "Q\"\\*/??=" + str(i), "x" + str(i) * 3])
        msgtypes.append(msgtype)
        messages.append(dict(name=schema.unique_name(), msgtype=msgtype, msgcat=rnd.choice(["admin", "app", "Admin"]),
                             comment=schema.odd_text() if rnd.random() < 0.3 else None,
                             body=make_body(schema, components, 2, 8)))
    schema.fields[35] = dict(name="MsgType", type=rnd.choice(["STRING", " string ", "String"]),
                             values=[(t, rnd.choice([None, schema.odd_text(), "MSG" + str(n)]), None)
                                     for n, t in enumerate(msgtypes)])

    out = ["<?xml version='1.0' encoding='ISO-8859-1'?>",
           "<!-- random schema, seed %d -->" % seed,
           "<fix major='4' minor='4' servicepack='0'>",
           "  <header>"]
    header = [("field", "BeginString", "Y"), ("field", "BodyLength", "Y"), ("field", "MsgType", "Y")]
    header += [field_ref(schema, n) for n in rnd.sample(schema.plain_fields, min(2, len(schema.plain_fields)))]
    if rnd.random() < 0.3 and schema.count_fields:
        header.append(make_group(schema, rnd.choice(schema.count_fields), components, 2))
    write_body(out, header, "    ")
    out.append("  </header>")
    out.append("  <trailer>")
    write_body(out, [("field", "CheckSum", "Y")], "    ")
    out.append("  </trailer>")
    out.append("  <messages>")
    for m in messages:
        comment = "" if m["comment"] is None else " comment=" + attr(m["comment"])
        out.append("    <message name=%s msgtype=%s msgcat=%s%s>" % (attr(m["name"]), attr(m["msgtype"]),
                                                                   attr(m["msgcat"]), comment))
        write_body(out, m["body"], "      ")
        out.append("    </message>")
    out.append("  </messages>")
    out.append("  <components>")
    for name, body in definitions:
        out.append("    <component name=%s>" % attr(name))
        write_body(out, body, "      ")
        out.append("    </component>")
    out.append("  </components>")
    out.append("  <fields>")
    for number in sorted(schema.fields, key=lambda n: rnd.random()):
        f = schema.fields[number]
        type_text = f["type"] if rnd.random() < 0.8 else " " + f["type"].lower() + " "
        if not f["values"]:
            out.append("    <field number='%d' name=%s type=%s/>" % (number, attr(f["name"]), attr(type_text)))
            continue
        out.append("    <field number='%d' name=%s type=%s>" % (number, attr(f["name"]), attr(type_text)))
        for enum, description, bound in f["values"]:
            extra = "" if description is None else " description=" + attr(description)
            extra += "" if bound is None else " range=" + attr(bound)
            out.append("      <value enum=%s%s/>" % (attr(enum), extra))
        out.append("    </field>")
    out.append("  </fields>")
    out.append("</fix>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: random_schema.py <seed> <output.xml>")
    with open(sys.argv[2], "w", encoding="latin-1") as f:
        f.write(generate(int(sys.argv[1])))


if __name__ == "__main__":
    main()
