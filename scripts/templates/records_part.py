"""The record forms every framework ends with: a "Records" part that belongs
to no document of the set, one group per kind of record, one blank form in
each.

Records are filled once per event (a review, a test run, a problem, an
audit, a baseline) and are controlled as CC2 / HC2 data.  Kept inside a plan,
each new record would change the plan and force it to be re-issued; kept in a
part of their own, no document changes when a record is added.  `status`
reads them as the evidence of the objectives they name (objectives/records.h).

A record's title begins with its identifier (RR-001, TR-001, PR-001, QA-001,
CM-001, CR-001) and its text holds one field per line, "Name: value".
"""

# (group title, form title, identifier prefix, fields, what the form is for)
KINDS = [
    ("Review Records", "Review Record", "RR",
     ["Reviewed", "Objectives", "Author", "Reviewer", "Date", "Findings", "Closure", "Independent"],
     "One review or analysis"),
    ("Test Results", "Test Result", "TR",
     ["Test case", "Configuration", "Verdict", "Log", "Date", "Tester"],
     "One run of test cases"),
    ("Problem Reports", "Problem Report", "PR",
     ["Status", "Affects", "Found by", "Date", "Closure"],
     "One problem found"),
    ("SQA Records", "SQA Record", "QA",
     ["Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"],
     "One quality assurance audit or review"),
    ("SCM Records", "SCM Record", "CM",
     ["Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"],
     "One configuration management event: a baseline, a release, a change, a load"),
    ("Conformity Review Records", "Conformity Review Record", "CR",
     ["Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"],
     "The conformity review of one release"),
]

# What some fields take, for the hints.
FIELD_NOTES = {
    "Reviewed": "the labels and document sections reviewed, such as [SR1] [SR2] or SRD 6",
    "Objectives": "the objective identifiers the record shows, such as %s",
    "Independent": "yes or no",
    "Verdict": "pass or fail",
    "Status": "open or closed",
    "Affects": "the objective identifiers and labels it affects, such as %s TC-001",
    "Test case": "the test case labels run, such as TC-001 TC-002",
    "Configuration": "the SCI or configuration identification of what was tested",
    "Date": "YYYY-MM-DD",
    "Closure": "how it was closed: the change, the re-verification, the record identifiers",
}


def hint(form, prefix, fields, purpose, example_objectives):
    """The form's hint: what it is for, how to copy it and its fields."""
    lines = []
    for field in fields:
        note = FIELD_NOTES.get(field, "")
        if "%s" in note:
            note = note % example_objectives
        lines.append("%s: (%s)" % (field, note) if note else "%s:" % field)
    independence = ""
    if "Independent" in fields:
        who = "Reviewer" if "Reviewer" in fields else "Auditor"
        independence = (" Independence is shown by Independent: yes with %s other than the Author."
                        % ("a Reviewer" if who == "Reviewer" else "an Auditor"))
    return ("%s, one item per event: copy this form and begin its title with its identifier (%s-001, "
            "%s-002 and so on). Write one field per line, Name: value: %s.%s" %
            (purpose, prefix, prefix, "; ".join(lines), independence))


def records(make_form, make_group, objectives_of, identifier):
    """The "Records" part.  `make_form(title, objectives, hint)` and
    `make_group(title, hint, children)` build the framework's items;
    `objectives_of[form title]` names the objectives a kind of record shows
    (space-separated, as the framework's sections name them) and
    `identifier(name)` gives the identifier of one of them."""
    groups = []
    for group, form, prefix, fields, purpose in KINDS:
        example = " ".join(identifier(key) for key in objectives_of[form].split()[:2])
        text = hint(form, prefix, fields, purpose, example)
        groups.append(make_group(group, "%s: one item per record, copied from the blank %s form."
                                 % (group, form), [make_form(form, objectives_of[form], text)]))
    return make_group("Records", "The project's records: review records, test results, problem reports, "
                      "quality assurance, configuration management and conformity review records. They "
                      "belong to no document, so adding one re-issues no plan; `status` counts them as "
                      "the evidence of the objectives they name.", groups)
