"""The "Project Overall Information" group that the title page of every
document is taken from.  Its items are no sections of any document; they are
kept at every level, E included, because every document carries a title
page."""

from engine import Item, entry_from_code

# Front matter is needed wherever any document is produced: CC2 at A to E.
ALL_LEVELS = [0, 0, 0] + [entry_from_code("N2")] * 5


def _leaf(title, hint, type=None):
    return Item(title, hint=hint, text="TBD", type=type, entries=ALL_LEVELS)


def front_matter(codes, titles, merged_key, merged_title):
    """`codes` and `titles`: the fourteen document codes and full titles of
    the mode; `merged_key` is the identifier key of the merged requirements
    and design document (for example SRD/SDD)."""
    identifiers = []
    for code, title in zip(codes, titles):
        identifiers.append(_leaf(
            "%s Identifier" % code,
            "The document number of the %s. It is appended, without a separator, to the "
            "document version in the release information of that document only; leave TBD "
            "to show the version alone." % title))
    identifiers.append(_leaf(
        "%s Identifier" % merged_key,
        "The document number of the %s, used only when the requirements and design "
        "documents are built as one merged document (--combine-srd-sdd)." % merged_title))

    children = [
        _leaf("Company Name",
              "The company that issues the documents, shown on every title page. Any text "
              "that begins with TBD keeps it off the title page."),
        _leaf("Project Name",
              "The product or project name. It heads every document title and short title, "
              "so keep it short, for example the equipment name and part number."),
        _leaf("Author",
              "The person, team or department named as author on every title page."),
        Item("Document Version",
             hint="The version or issue shared by all documents of this set. The document "
                  "identifier below is appended to it directly, so end the version with a "
                  "separator such as a hyphen or a slash; trailing spaces are not kept.",
             text="TBD", entries=ALL_LEVELS, children=identifiers),
        _leaf("Publication Date",
              "The date of issue printed on every title page, in the form your company uses."),
        Item("Copyright",
             hint="The copyright line of the title pages. It appears only when both the years "
                  "and the holder are filled in.",
             entries=ALL_LEVELS,
             children=[
                 _leaf("Years", "The year or range of years of the copyright, for example 2024-2026."),
                 _leaf("Holder", "The legal owner of the documents, usually the company."),
             ]),
        _leaf("Legal Notice",
              "Proprietary, export-control or distribution notice printed on every title page. "
              "Plain lines become paragraphs; DocBook blocks are allowed."),
        Item("Figure",
             hint="A graphic for the title page of every document, such as a company logo.",
             entries=ALL_LEVELS,
             children=[
                 _leaf("Filename",
                       "The graphic's file name without extension. The build copies NAME.jpg or "
                       "NAME.eps from the folder it runs in (normally the dataset's folder) beside "
                       "the documents."),
             ]),
    ]
    return Item("Project Overall Information",
                hint="Values for the title page of every document: company, project, author, "
                     "version and document numbers, date, copyright, legal notice and a graphic. "
                     "Fill them in once; anything left as TBD is simply not shown.",
                entries=ALL_LEVELS, children=children)
