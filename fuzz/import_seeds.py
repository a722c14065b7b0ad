#!/usr/bin/env python3
"""Seeds of the import fuzz target cut from the published files beside the project.

Usage: import_seeds.py <shared folder> <seed folder>

Each seed is a small whole cut of one published input: a few messages with the header,
the trailer and everything they use (components, groups, fields, some of their values),
without the prose, so that it stays within the fuzzer's input length and an import of
it succeeds. Its first byte picks the kind, as the target reads it: '0' a dictionary file
in zkc's format, '1' a Repository version (its five files joined by form feeds), '2' an
Orchestra file (and a session file after a form feed). Inputs that are absent are skipped.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

MAX_BYTES = 16000  # the fuzzer's -max_len is 16384
# tried in this order; the cut drops the last ones until it fits
WANTED = ["Heartbeat", "News", "Email", "SecurityStatus", "Logon", "TradingSessionStatus"]
SEPARATOR = "\f"


def fits(texts):
    return sum(len(t.encode()) for t in texts) + len(texts) + 1 <= MAX_BYTES


def shrink(cut, *args):
    """The cut of the most wanted messages that fits, or None."""
    for count in range(len(WANTED), 0, -1):
        texts = cut(WANTED[:count], *args)
        if texts and fits(texts):
            return texts
    return None


# dictionary files in zkc's format


def dictionary_cut(wanted, root):
    root = ET.fromstring(ET.tostring(root))
    messages = root.find("messages")
    components = root.find("components")
    fields = root.find("fields")
    if messages is None or fields is None:
        return None
    kept = [m for m in messages if m.get("name") in wanted]
    for m in list(messages):
        if m not in kept:
            messages.remove(m)
    by_name = {c.get("name"): c for c in (components if components is not None else [])}
    used_components, used_fields = set(), set()

    def visit(el):
        for child in el:
            if child.tag in ("field", "group"):
                used_fields.add(child.get("name"))
            if child.tag == "component" and child.get("name") not in used_components:
                used_components.add(child.get("name"))
                if child.get("name") in by_name:
                    visit(by_name[child.get("name")])
            visit(child)

    for part in [root.find("header"), root.find("trailer")] + kept:
        if part is not None:
            visit(part)
    if components is not None:
        for c in list(components):
            if c.get("name") not in used_components:
                components.remove(c)
    msgtypes = {m.get("msgtype") for m in kept}
    for f in list(fields):
        odd_type = f.get("type", "").upper() in ("XID", "XIDREF", "LOCALMKTTIME", "TIME", "DATE")
        if f.get("name") not in used_fields and not odd_type and f.get("name") not in wanted:
            fields.remove(f)
            continue
        values = list(f)
        for i, v in enumerate(values):
            if (f.get("number") == "35" and v.get("enum") not in msgtypes) or (f.get("number") != "35" and i >= 4):
                f.remove(v)
    ET.indent(root, " ")
    return [ET.tostring(root, encoding="unicode") + "\n"]


# Repository versions

REPOSITORY_FILES = [("Fields.xml", ["Tag", "Name", "Type", "EnumDatatype"]),
                    ("Enums.xml", ["Tag", "Value", "SymbolicName"]),
                    ("Components.xml", ["ComponentID", "ComponentType", "Name"]),
                    ("Messages.xml", ["ComponentID", "MsgType", "Name", "SectionID"]),
                    ("MsgContents.xml", ["ComponentID", "TagText", "Indent", "Position", "Reqd"])]


def record(el, keep):
    return {child.tag: (child.text or "").strip() for child in el if child.tag in keep}


def repository_cut(wanted, files):
    fields, enums, components, messages, contents = files
    ids = {r["ComponentID"] for r in messages["records"] if r.get("Name") in wanted}
    by_name = {r.get("Name"): r["ComponentID"] for r in components["records"]}
    for name in ("StandardHeader", "StandardTrailer"):
        if name in by_name:
            ids.add(by_name[name])
    tags = set()
    pending = list(ids)
    while pending:
        owner = pending.pop()
        for row in contents["records"]:
            if row.get("ComponentID") != owner:
                continue
            text = row.get("TagText", "")
            if text.isdigit():
                tags.add(text)
            elif text in by_name and by_name[text] not in ids:
                ids.add(by_name[text])
                pending.append(by_name[text])
    per_tag = {}
    kept_enums = []
    for r in enums["records"]:
        if r.get("Tag") in tags and per_tag.get(r["Tag"], 0) < 4:
            per_tag[r["Tag"]] = per_tag.get(r["Tag"], 0) + 1
            kept_enums.append(r)
    kept = [[r for r in fields["records"] if r.get("Tag") in tags], kept_enums,
            [r for r in components["records"] if r.get("ComponentID") in ids],
            [r for r in messages["records"] if r.get("ComponentID") in ids],
            [r for r in contents["records"] if r.get("ComponentID") in ids]]
    texts = []
    for (name, _), f, records in zip(REPOSITORY_FILES, files, kept):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', f["start"]]
        for r in records:
            lines.append("<%s>%s</%s>" % (f["record"], "".join(
                "<%s>%s</%s>" % (k, escape(v), k) for k, v in r.items()), f["record"]))
        lines.append("</%s>" % f["root"])
        texts.append("\n".join(lines) + "\n")
    return texts


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def read_repository(base):
    files = []
    for name, keep in REPOSITORY_FILES:
        root = ET.parse(os.path.join(base, name)).getroot()
        attributes = "".join(' %s="%s"' % (k, v) for k, v in root.attrib.items() if k == "version")
        records = [record(el, keep) for el in root]
        files.append({"root": root.tag, "start": "<%s%s>" % (root.tag, attributes), "records": records,
                      "record": root[0].tag if len(root) else "Record"})
    return files


# Orchestra files

FIXR = "http://fixprotocol.io/2020/orchestra/repository"


def q(tag):
    return "{%s}%s" % (FIXR, tag)


FRAME = ("StandardHeader", "StandardTrailer")


def orchestra_cut(wanted, root, frame=True):
    """frame: with the header and trailer, which an application file without them takes
    from its session file."""
    root = ET.fromstring(ET.tostring(root))
    for parent in root.iter():
        for child in list(parent):
            if child.tag in (q("annotation"), q("metadata"), q("sections")):
                parent.remove(child)
    section = {tag: root.find(q(tag)) for tag in
               ("messages", "components", "groups", "fields", "codeSets", "categories", "datatypes")}
    if section["messages"] is None or section["fields"] is None:
        return None
    kept = [m for m in section["messages"] if m.get("name") in wanted]
    components = {c.get("id"): c for c in (section["components"] if section["components"] is not None else [])}
    groups = {g.get("id"): g for g in (section["groups"] if section["groups"] is not None else [])}
    used = {"component": set(), "group": set(), "field": set()}
    for c in components.values():
        if c.get("name") in FRAME and frame:
            used["component"].add(c.get("id"))
        elif c.get("name") in FRAME:
            used["component"].add(c.get("id"))  # so that it is not visited
            c.set("drop", "y")

    def visit(el):
        for child in el.iter():
            kind = {q("componentRef"): "component", q("groupRef"): "group", q("fieldRef"): "field",
                    q("numInGroup"): "field"}.get(child.tag)
            if kind and child.get("id") not in used[kind]:
                used[kind].add(child.get("id"))
                target = {"component": components, "group": groups}.get(kind, {}).get(child.get("id"))
                if target is not None:
                    visit(target)

    for el in kept + [components[i] for i in list(used["component"]) if i in components]:
        visit(el)
    for m in list(section["messages"]):
        if m not in kept:
            section["messages"].remove(m)
    for kind, tag in (("component", "components"), ("group", "groups")):
        if section[tag] is not None:
            for el in list(section[tag]):
                if el.get("id") not in used[kind] or el.get("drop"):
                    section[tag].remove(el)
    code_sets = set()
    for f in list(section["fields"]):
        if f.get("id") in used["field"]:
            code_sets.add(f.get("type"))
            if f.get("lengthId"):
                used["field"].add(f.get("lengthId"))
    for f in list(section["fields"]):
        if f.get("id") not in used["field"]:
            section["fields"].remove(f)
    msgtypes = {m.get("msgType") for m in kept}
    types = set(code_sets)
    if section["codeSets"] is not None:
        for cs in list(section["codeSets"]):
            if cs.get("name") not in code_sets:
                section["codeSets"].remove(cs)
                continue
            types.add(cs.get("type"))
            for i, code in enumerate(list(cs)):
                if (cs.get("id") == "35" and code.get("value") not in msgtypes) or (cs.get("id") != "35" and i >= 4):
                    cs.remove(code)
    if section["datatypes"] is not None:
        for dt in list(section["datatypes"]):
            if dt.get("name") not in types:
                section["datatypes"].remove(dt)
            else:
                for child in list(dt):
                    dt.remove(child)
    if section["categories"] is not None:
        categories = {m.get("category") for m in kept}
        for c in list(section["categories"]):
            if c.get("name") not in categories:
                section["categories"].remove(c)
    for el in root.iter():
        if el.text is not None and not el.text.strip():
            el.text = None
    ET.indent(root, " ")
    return ['<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"]


def write_seed(folder, name, kind, texts):
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as out:
        out.write(kind + SEPARATOR.join(texts))


def main():
    shared, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    ET.register_namespace("fixr", FIXR)
    ET.register_namespace("dc", "http://purl.org/dc/elements/1.1/")
    for name in ("FIX44.xml", "FIX50SP2.xml", "FIXT11.xml"):
        path = os.path.join(shared, "schemas", name)
        if os.path.exists(path):
            texts = shrink(dictionary_cut, ET.parse(path).getroot())
            if texts:
                write_seed(folder, "dictionary_" + name, "0", texts)
    for version in ("FIX.4.4", "FIX.5.0SP2"):
        base = os.path.join(shared, "repository", version, "Base")
        if os.path.exists(os.path.join(base, "Fields.xml")):
            texts = shrink(repository_cut, read_repository(base))
            if texts:
                write_seed(folder, "repository_" + version, "1", texts)
    roots = {}
    for name in ("OrchestraFIX44.xml", "FIXTSession.xml"):
        path = os.path.join(shared, "orchestra", name)
        if os.path.exists(path):
            roots[name] = ET.parse(path).getroot()
            texts = shrink(orchestra_cut, roots[name])
            if texts:
                write_seed(folder, "orchestra_" + name, "2", texts)
    # an application file, as of version 5.0 SP2, with the session file after a form feed
    if len(roots) == 2:
        for count in range(len(WANTED), 0, -1):
            application = orchestra_cut(WANTED[:count], roots["OrchestraFIX44.xml"], frame=False)
            session = orchestra_cut(WANTED[:1], roots["FIXTSession.xml"])
            texts = [application[0].replace('version="FIX.4.4"', 'version="FIX.5.0SP2"'), session[0]]
            if fits(texts):
                write_seed(folder, "orchestra_with_session", "2", texts)
                break


if __name__ == "__main__":
    main()
