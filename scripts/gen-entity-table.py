#!/usr/bin/env python3
"""Generates docgen/entity_table.cpp: the HTML 4.01 character entity names
(the three entity sets shipped by the w3c-sgml-lib package) with, for each
name, the output formats whose installed DocBook DTD defines it with the same
character.

Run from the repository root:  python3 scripts/gen-entity-table.py
The DTDs are read from the docbook (SGML 3.1) and docbook-xml (4.1.2 to 4.5)
packages; nothing is fetched from the network.
"""
import os
import re
import sys

HTML_DIR = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224"
HTML_SETS = ["HTMLlat1.ent", "HTMLsymbol.ent", "HTMLspecial.ent"]

SGML_DTD_DIR = "/usr/share/sgml/docbook/dtd/3.1"
SGML_ENTITY_CATALOGS = ["/usr/share/sgml/entities/sgml-iso-entities-8879.1986/catalog"]
XML_DTD_ROOT = "/usr/share/xml/docbook/schema/dtd"
# Output formats in the order of the bits of the generated mask.
FORMATS = [("sgml31", None), ("xml412", "4.1.2"), ("xml42", "4.2"), ("xml43", "4.3"),
           ("xml44", "4.4"), ("xml45", "4.5")]

COMMENT = re.compile(r"<!--.*?-->", re.S)
SGML_COMMENT = re.compile(r"--.*?--", re.S)
GENERAL_ENTITY = re.compile(r"<!ENTITY\s+([A-Za-z][A-Za-z0-9.]*)\s+(?:CDATA\s+|SDATA\s+)?(\"[^\"]*\"|'[^']*')")
PARAM_ENTITY = re.compile(r"<!ENTITY\s+%\s+(\S+)\s+PUBLIC\s+\"([^\"]*)\"(?:\s+\"([^\"]*)\")?\s*>")


def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


def general_entities(text, sgml):
    """Maps entity name to its replacement text."""
    text = COMMENT.sub("", text)
    result = {}
    for match in GENERAL_ENTITY.finditer(text):
        name, value = match.group(1), match.group(2)[1:-1]
        result.setdefault(name, value)  # the first declaration binds
    return result


def code_of(value):
    """The character a replacement text stands for, or None (SDATA and others)."""
    m = re.fullmatch(r"&#x([0-9A-Fa-f]+);", value)
    if m:
        return int(m.group(1), 16)
    m = re.fullmatch(r"&#([0-9]+);", value)
    if m:
        return int(m.group(1))
    return None


def html_entities():
    entities = {}
    for name in HTML_SETS:
        for entity, value in general_entities(read(os.path.join(HTML_DIR, name)), True).items():
            code = code_of(value)
            if code is None:
                sys.exit(f"unexpected HTML entity value {entity} {value}")
            entities[entity] = code
    return entities


def sgml_catalog():
    public = {}
    for catalog in SGML_ENTITY_CATALOGS:
        base = os.path.dirname(catalog)
        text = SGML_COMMENT.sub(" ", read(catalog))
        for m in re.finditer(r"PUBLIC\s+\"([^\"]*)\"\s+(\"[^\"]*\"|\S+)", text):
            public.setdefault(m.group(1), os.path.join(base, m.group(2).strip('"')))
    return public


def sgml_defined():
    """Names the DocBook 3.1 SGML DTD defines: its entity modules by public identifier."""
    catalog = sgml_catalog()
    module = read(os.path.join(SGML_DTD_DIR, "dbcent.mod"))
    names = {}
    for m in PARAM_ENTITY.finditer(COMMENT.sub("", module)):
        path = catalog.get(m.group(2))
        if path is None:
            sys.exit(f"no catalog entry for {m.group(2)}")
        names.update(general_entities(read(path), True))
    names.update(general_entities(read(os.path.join(SGML_DTD_DIR, "dbgenent.mod")), True))
    return {name: None for name in names}


def xml_defined(version):
    """Names and characters the DocBook XML DTD of `version` defines."""
    directory = os.path.join(XML_DTD_ROOT, version)
    module = COMMENT.sub("", read(os.path.join(directory, "dbcentx.mod")))
    names = {}
    for m in PARAM_ENTITY.finditer(module):
        system = m.group(3)
        if system is None:
            continue  # the SGML branch of the module names no file
        path = system if os.path.isabs(system) else os.path.join(directory, system)
        for name, value in general_entities(read(path), False).items():
            names.setdefault(name, code_of(value))
    for name in ("dbgenent.mod", "dbgenent.ent"):
        path = os.path.join(directory, name)
        if os.path.exists(path):
            for entity, value in general_entities(read(path), False).items():
                names.setdefault(entity, code_of(value))
    for name, code in (("amp", 38), ("lt", 60), ("gt", 62), ("quot", 34), ("apos", 39)):
        names.setdefault(name, code)  # predefined in XML
    return names


def main():
    html = html_entities()
    if len(html) != 252:
        sys.exit(f"expected 252 HTML 4.01 entities, found {len(html)}")
    defined = []
    for label, version in FORMATS:
        defined.append(sgml_defined() if version is None else xml_defined(version))
    rows = []
    missing = {label: [] for label, _ in FORMATS}
    for name in sorted(html):
        code = html[name]
        mask = 0
        for bit, (label, _) in enumerate(FORMATS):
            table = defined[bit]
            ok = name in table and (table[name] is None or table[name] == code)
            if ok:
                mask |= 1 << bit
            else:
                missing[label].append(name)
        rows.append((name, code, mask))
    out = ["// Generated by scripts/gen-entity-table.py from the HTML 4.01 entity sets",
           "// and the installed DocBook DTDs. Do not edit by hand.",
           '#include "docgen/entity_table.h"', "", "namespace rurirud {", "",
           "// Name, character, and the output formats (EntityFormat bits) whose DTD",
           "// defines the name for that character.",
           "const std::array<HtmlEntity, kHtmlEntityCount> kHtmlEntities{{"]
    for name, code, mask in rows:
        out.append(f'    {{"{name}", {code}, 0x{mask:02X}}},')
    out += ["}};", "", "}  // namespace rurirud", ""]
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docgen", "entity_table.cpp")
    with open(target, "w") as f:
        f.write("\n".join(out))
    for label, names in missing.items():
        print(f"{label}: {len(names)} names not defined: {' '.join(names)}")


if __name__ == "__main__":
    main()
