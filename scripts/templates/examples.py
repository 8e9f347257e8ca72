"""Example projects grown from the templates, the way an author grows a
dataset in the editor: the front matter filled in, requirement, design and
test items copied from their framework counterparts and written, a few
outline items answered, and the result pruned to the project's level.

fuel_quantity: DO-178B, level B, the software of a fuel quantity indication
system, with a figure, a table and a list.
pump_controller: DO-254, level C, a smaller programmable-logic fuel pump
controller.
brake_temperature: DO-178C, level C, a brake temperature monitor configured
by a parameter data item file.
"""

from engine import Item, prune_to_level, section_has_content, DOCUMENT_ATTRIBUTES, DO178B_CODES, DO254_CODES


def fill(root, path, text):
    root.find(*path).text = text


def grow(template, title, text, *children):
    """A copy of a framework item with the author's title and text."""
    item = template.clone()
    item.title = title
    item.text = text
    item.children = list(children)
    return item


def figure(title, documents, entries, filename, caption):
    hint = "A figure: the graphic file named below, shown with its caption."
    return Item(title, type="Figure", hint=hint, documents=documents, entries=entries, children=[
        Item("Filename", hint="The graphic's file name without extension.", text=filename,
             entries=entries),
        Item("Caption", hint="The figure's title in the document.", text=caption, entries=entries),
    ])


# Each traceable item of the requirement outlines stands in the one document
# it belongs to, as the frameworks put it; this keeps it so for items an
# example takes from elsewhere. The trace-matrix utility pairs items by
# position (a test case covers the requirement above it, a design item
# traces to the requirement before it), so a requirement that were also a
# design and verification section would cover its own test cases and pair
# with itself.
OWN_DOCUMENT = {
    "TBD_High-Level_Requirement": "SRD",
    "TBD_Derived_Requirement": "SRD",
    "TBD_Hardware_Requirement": "SRD",
    "TBD_Low-Level_Requirement": "DD",
    "TBD_Derived_Low-Level_Requirement": "DD",
    "TBD_Design_Element": "DD",
    "TBD_Test_Case": "SVCP",
}


def place_in_own_documents(root):
    for item in root.walk():
        if item.type in OWN_DOCUMENT:
            item.documents = {DOCUMENT_ATTRIBUTES.index(OWN_DOCUMENT[item.type])}
    # A heading left with nothing below it in a document (derived
    # requirements have no design items) leaves that document.
    changed = True
    while changed:
        changed = False
        for item in root.walk():
            for doc in sorted(item.documents):
                if item is not root and item.type != "Figure" and not section_has_content(item, doc):
                    item.documents.discard(doc)
                    changed = True


def fill_front_matter(root, values, identifiers):
    fm = root.find("Project Overall Information")
    for title, text in values.items():
        fm.find(*title.split("/")).text = text
    version = fm.find("Document Version")
    for child in version.children:
        child.text = identifiers(child.title[:-len(" Identifier")])


# ------------------------------------------------------------ fuel quantity

FQ_TABLE = """<DocBook>
<table frame="all"><title>Processing unit inputs and outputs</title>
<tgroup cols="4">
<colspec colname="signal" colwidth="3*">
<colspec colname="kind" colwidth="2*">
<colspec colname="range" colwidth="2*">
<colspec colname="rate" colwidth="1*">
<thead><row><entry>Signal</entry><entry>Interface</entry><entry>Range</entry><entry>Rate</entry></row></thead>
<tbody>
<row><entry>Probe capacitance, 14 probes</entry><entry>analogue, multiplexed</entry><entry>5 pF to 400 pF</entry><entry>50 Hz</entry></row>
<row><entry>Fuel density, 3 tanks</entry><entry>densitometer frequency</entry><entry>0.70 to 0.85 kg/l</entry><entry>10 Hz</entry></row>
<row><entry>Pitch and roll</entry><entry>ARINC 429 input</entry><entry>+/-30 deg</entry><entry>50 Hz</entry></row>
<row><entry>Tank and total mass</entry><entry>ARINC 429 output</entry><entry>0 to 9000 kg</entry><entry>10 Hz</entry></row>
<row><entry>Low fuel warning</entry><entry>discrete output</entry><entry>open or ground</entry><entry>50 Hz</entry></row>
</tbody></tgroup></table>
</DocBook>"""

FQ_COMPONENTS = """The software of each channel is one cyclic executive with a 20 ms frame; the only interrupt is the frame timer.
<DocBook>
<itemizedlist>
<listitem><para><filename>fq_probe.c</filename>: probe sampling and range checks</para></listitem>
<listitem><para><filename>fq_mass.c</filename> and <filename>fq_tables.c</filename>: volume and mass computation</para></listitem>
<listitem><para><filename>fq_attitude.c</filename>: pitch and roll compensation</para></listitem>
<listitem><para><filename>fq_monitor.c</filename>: low fuel and cross-channel monitors</para></listitem>
<listitem><para><filename>fq_a429.c</filename>: ARINC 429 input and output</para></listitem>
</itemizedlist>
</DocBook>
The figure shows the two channels and their interfaces."""

FQ_SCHEDULE = """The milestones agreed with the certification authority are:
<DocBook>
<informaltable frame="all">
<tgroup cols="2">
<colspec colwidth="3*">
<colspec colwidth="1*">
<thead><row><entry>Milestone</entry><entry>Planned</entry></row></thead>
<tbody>
<row><entry>Plans submitted (first stage of involvement)</entry><entry>2026-03</entry></row>
<row><entry>Requirements and design review (second stage)</entry><entry>2026-07</entry></row>
<row><entry>Verification review (third stage)</entry><entry>2026-10</entry></row>
<row><entry>Final submission of the SAS</entry><entry>2026-12</entry></row>
</tbody></tgroup></informaltable>
</DocBook>"""


def fuel_quantity(root):
    root.title = "Fuel Quantity Indication Software"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "FQIS-200",
        "Author": "Fuel Systems Software Team",
        "Document Version": "Issue B, document FQ200-",
        "Publication Date": "30 November 2026",
        "Copyright/Years": "2025-2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "This document contains proprietary information of Example Aero Instruments Ltd.\n"
                        "It may be copied or disclosed only with written permission.",
        "Figure/Filename": "fqis-logo",
    }, lambda code: code.replace("/", "-") + "-001")

    psac = ["Plan for Software Aspects of Certification"]
    fill(root, psac + ["System Overview"],
         "The FQIS-200 measures the fuel in the two wing tanks and the centre tank of a twin-engine "
         "regional aircraft and shows it on the cockpit displays.\n"
         "Each tank carries capacitance probes and a densitometer. A dual-channel processing unit "
         "computes the fuel mass and sends it to the display system over ARINC 429.")
    fill(root, psac + ["Software Overview"],
         "The same software runs in both channels of the processing unit. It samples the probes, "
         "compensates for density and aircraft attitude and transmits the mass of each tank and the "
         "total.\n"
         "A cross-channel comparison and a low fuel monitor protect against misleading and late "
         "indication.")
    fill(root, psac + ["Certification Considerations", "Certification Basis"],
         "Type certification of the aircraft under the airworthiness requirements for transport "
         "category aircraft. DO-178B is proposed as the means of compliance for the software.")
    fill(root, psac + ["Certification Considerations", "Software Level and Its Justification"],
         "The system safety assessment classifies misleading fuel quantity indication on all tanks "
         "as hazardous. The software is therefore developed to <emphasis>level B</emphasis>; no "
         "partitioning is claimed.")
    fill(root, psac + ["Schedule"], FQ_SCHEDULE)
    additional = psac + ["Additional Considerations"]
    fill(root, additional + ["Tool Qualification"],
         "No tool is qualified. The compiler output is verified by testing on the target, and the "
         "results of the coverage tool are reviewed by hand.")
    for title in ["Alternative Methods of Compliance", "Option-Selectable Software",
                  "User-Modifiable Software", "Multiple-Version Dissimilar Software",
                  "Product Service History"]:
        fill(root, additional + [title], "Not applicable.")
    fill(root, additional + ["Field-Loadable Software"],
         "The software is loaded in the shop through the maintenance connector; a CRC-32 over the "
         "image is checked before the channel starts.")

    srd = root.find("Software Requirements Data")
    fill(root, ["Software Requirements Data", "Allocation of System Requirements to Software"],
         "The system requirements FQ-SYS-010 to FQ-SYS-030 are allocated to the software. "
         "FQ-SYS-010 and FQ-SYS-030 are safety-related: they protect against misleading quantity "
         "and late low fuel warning.")
    fill(root, ["Software Requirements Data", "Timing Requirements and Constraints"],
         "The software runs in a 20 ms frame; the processing time requirement under High-Level "
         "Requirements bounds the time one cycle may take.")

    hlr_group = srd.find("High-Level Requirements")
    hlr = hlr_group.children[0]
    hl_test, llr = hlr.children
    ll_test = llr.children[0]

    def req_test(title, labels, text):
        return grow(hl_test, title, text + "\n<trace>%s</trace>" % labels)

    def low(title, text, trace, *tests):
        return grow(llr, title, text + "\n<trace>%s</trace>" % trace, *tests)

    def low_test(title, labels, text):
        return grow(ll_test, title, text + "\n<trace>%s</trace>" % labels)

    # One requirement per item: a test case or design item below a
    # requirement item covers every label of that item. Each requirement has
    # a normal-range test over its whole range and a robustness test; each
    # low-level requirement traces to the requirement it implements.
    hlr_group.children = [
        grow(hlr, "Tank Mass Computation",
             "[SR1] The software shall compute the fuel mass in each tank from the probe "
             "capacitances and the measured fuel density.\n"
             "<trace>FQ-SYS-010</trace>",
             req_test("TC-001 Accuracy at Level Attitude", "[SR1]",
                      "Normal range: on the tank rig, fill each tank from empty to full in ten steps, "
                      "with fuel of density 0.70, 0.78 and 0.85 kg/l. Expected: the indicated mass is "
                      "within 1 percent of the weighed mass at every step, empty and full included."),
             req_test("TC-007 Invalid Probe and Density Inputs", "[SR1]",
                      "Robustness: open one probe, short another, and drive the densitometer to 0.65 "
                      "and 0.90 kg/l and to no signal. Expected: the invalid inputs are not used, the "
                      "mass is computed from the valid probes and the last valid density, and no value "
                      "outside 0 to 9000 kg is transmitted."),
             low("Probe Sampling",
                 "[SL1] The probe driver shall sample every probe once per frame and reject "
                 "samples outside 5 pF to 400 pF.",
                 "[SR1], fq_probe.c",
                 low_test("TC-101 Probe Range Rejection", "[SL1]",
                          "Inject 4.9 pF, 5.0 pF, 200 pF, 400 pF and 400.1 pF on one probe input, and "
                          "0 pF and a short. Expected: 5.0, 200 and 400 pF are accepted, every other "
                          "value is rejected and the sample counted as invalid.")),
             low("Volume and Mass Computation",
                 "[SL2] The mass computation shall convert the probe heights to a volume with the "
                 "tank table and multiply it by the density averaged over the last 10 s.",
                 "[SR1], fq_mass.c, fq_tables.c",
                 low_test("TC-102 Table Interpolation", "[SL2]",
                          "Drive the computation with heights at, between and beyond the first and last "
                          "table points. Expected: volumes within 0.1 litre of the reference values, "
                          "heights beyond the table limited to its end points."))),
        grow(hlr, "Attitude Compensation",
             "[SR2] The software shall compensate the computed mass for aircraft pitch and roll "
             "within +/-10 degrees.\n"
             "<trace>FQ-SYS-011</trace>",
             req_test("TC-002 Attitude Compensation", "[SR2]",
                      "Normal range: repeat TC-001 at pitch -10, -5, 0, +5 and +10 degrees, each with "
                      "roll -10, 0 and +10 degrees. Expected: error within 1.5 percent at every "
                      "attitude."),
             req_test("TC-008 Attitude beyond the Limits", "[SR2]",
                      "Robustness: apply pitch and roll of +/-11 and +/-30 degrees, and remove the "
                      "attitude input. Expected: compensation holds the +/-10 degree limit, and without "
                      "attitude the mass is computed for level attitude and marked as not compensated."),
             low("Attitude Table Lookup",
                 "[SL3] The attitude compensation shall correct each probe height with the "
                 "correction table entry of the current pitch and roll.",
                 "[SR2], fq_attitude.c",
                 low_test("TC-103 Attitude Table Bounds", "[SL3]",
                          "Apply pitch and roll at, inside and beyond the table limits. Expected: values "
                          "inside use their table entries, values beyond use the last table entry."))),
        grow(hlr, "Indication Output",
             "[SR3] The software shall transmit the mass of each tank and the total mass on the "
             "ARINC 429 output every 100 ms.\n"
             "<trace>FQ-SYS-020</trace>",
             req_test("TC-003 Output Rate", "[SR3]",
                      "Normal range: record the ARINC 429 output for 60 s with masses from 0 to 9000 kg. "
                      "Expected: every label appears every 100 ms with a tolerance of 5 ms."),
             req_test("TC-009 Output Rate under Load", "[SR3]",
                      "Robustness: repeat TC-003 with every probe faulted and the input buses silent or "
                      "flooded. Expected: the labels keep their 100 ms period."),
             low("Label Formatting",
                 "[SL4] The output formatter shall encode each mass in kilograms with a resolution "
                 "of 1 kg.",
                 "[SR3], fq_a429.c",
                 low_test("TC-104 Label Encoding", "[SL4]",
                          "Feed masses of 0, 1, 4500, 8999 and 9000 kg, and 9001 kg and a negative mass. "
                          "Expected: the words match the interface control document; the two last are "
                          "sent as failure warning."))),
        grow(hlr, "Failed Tank Indication",
             "[SR4] The software shall report a tank mass as failed when fewer than half of that "
             "tank's probes give valid samples.\n"
             "<trace>FQ-SYS-021</trace>",
             req_test("TC-004 Failed Tank Indication", "[SR4]",
                      "Normal range and robustness: disconnect the probes of the left tank one by one "
                      "and reconnect them, then disconnect all probes of every tank. Expected: failure "
                      "warning exactly while more than half of a tank's probes are disconnected, for "
                      "each tank on its own."),
             low("Tank Validity",
                 "[SL6] The output formatter shall set the sign/status matrix of a tank's label to "
                 "failure warning when fewer than half of the tank's probe samples of the frame "
                 "are valid.",
                 "[SR4], fq_a429.c",
                 low_test("TC-106 Status Matrix", "[SL6]",
                          "Mark 0, 2, 3, 4 and 6 of the 6 probe samples of a wing tank valid. Expected: "
                          "the status matrix shows failure warning for 0 and 2 only."))),
        grow(hlr, "Low Fuel Warning",
             "[SR5] The software shall set the low fuel discrete when the mass in either wing tank "
             "stays below 450 kg for 30 s.\n"
             "<trace>FQ-SYS-030</trace>",
             req_test("TC-005 Low Fuel Threshold", "[SR5]",
                      "Normal range: hold the left, then the right tank at 449, 450 and 451 kg for 29, 30 "
                      "and 31 s. Expected: the discrete is set only below 450 kg held for 30 s or more."),
             req_test("TC-010 Low Fuel with Noisy Mass", "[SR5]",
                      "Robustness: hold a wing tank at 440 kg with a failed tank indication and with the "
                      "mass jumping above 450 kg for one frame. Expected: the discrete is set after 30 s "
                      "of valid data below the threshold and the one-frame jump restarts the count."),
             low("Low Fuel Timer",
                 "[SL5] The low fuel monitor shall count the frames in which a wing tank is below "
                 "the threshold and reset the count when it is not.",
                 "[SR5], fq_monitor.c",
                 low_test("TC-105 Timer Reset", "[SL5]",
                          "Alternate the mass around the threshold every 10 s, then hold it below for "
                          "1499, 1500 and 1501 frames. Expected: the discrete is set from frame 1500 on "
                          "only."))),
        grow(hlr, "Processing Time",
             "[SR7] The software shall complete one processing cycle within 15 ms of the 20 ms "
             "frame.\n"
             "<trace>FQ-SYS-040</trace>",
             req_test("TC-011 Worst-Case Cycle Time", "[SR7]",
                      "Normal range and robustness: measure the cycle time on the target over one hour "
                      "of TC-001 to TC-010, including every probe faulted and both buses flooded. "
                      "Expected: no cycle longer than 15 ms."),
             low("Cyclic Executive",
                 "[SL7] The cyclic executive shall start the probe, mass, monitor and output tasks "
                 "once per 20 ms frame, in that order, from the frame timer interrupt.",
                 "[SR7], fq_main.c",
                 low_test("TC-107 Task Order and Frame Overrun", "[SL7]",
                          "Trace the task starts for 1000 frames, then stretch one task past the frame. "
                          "Expected: the tasks run once per frame in order; the overrun is counted and "
                          "the next frame starts on time."))),
    ]

    derived_group = srd.find("Derived Requirements")
    derived = derived_group.children[0]
    derived_test, derived_low = derived.children
    derived_group.children = [
        grow(derived, "Cross-Channel Comparison",
             "[SR6] The software shall declare a channel miscompare when the total masses of the "
             "two channels differ by more than 3 percent for 2 s.\n"
             "This requirement comes from the dual-channel architecture and has been given to the "
             "system safety assessment.\n"
             "<trace>ARCH-DUAL-CHANNEL</trace>",
             grow(derived_test, "TC-006 Miscompare Detection",
                  "Normal range: offset one channel's probe inputs so that the totals differ by 2.9 and "
                  "3.1 percent for 1.9 and 2.1 s. Expected: a miscompare only for 3.1 percent held 2 s or "
                  "more.\n"
                  "<trace>[SR6]</trace>"),
             grow(derived_test, "TC-012 Other Channel Silent",
                  "Robustness: stop the other channel's cross-channel data. Expected: a miscompare is "
                  "declared after 2 s, not a mass value.\n"
                  "<trace>[SR6]</trace>"),
             grow(derived_low, "Cross-Channel Monitor",
                 "[SL8] The cross-channel monitor shall compare the two channels' total masses every "
                 "frame and declare a miscompare after 100 consecutive frames that differ by more than "
                 "3 percent or lack the other channel's data.\n<trace>[SR6], fq_monitor.c</trace>",
                 grow(derived_low.children[0], "TC-108 Miscompare Counter",
                      "Feed differences of 2.9 and 3.1 percent and missing data for 99, 100 and 101 "
                      "frames. Expected: a miscompare from frame 100 on for 3.1 percent and missing "
                      "data only.\n<trace>[SL8]</trace>"))),
    ]

    sdd = ["Software Design Description"]
    architecture = root.find(*sdd, "Software Architecture")
    architecture.text = FQ_COMPONENTS
    architecture.children = [figure("Channel Architecture", architecture.documents,
                                    architecture.entries, "fuel-system",
                                    "The two processing channels and their interfaces")]
    fill(root, sdd + ["Input and Output Description"],
         "The processing unit exchanges the following signals with the aircraft.\n" + FQ_TABLE)
    derived_low = root.find(*sdd, "Derived Low-Level Requirements")
    derived_low.text = ("The design adds no low-level requirement that a high-level requirement does "
                        "not ask for.")
    derived_low.children = []
    fill(root, sdd + ["Resource Limitations"],
         "The worst-case execution time of one cycle, measured on the target, is 9.8 ms of the "
         "20 ms frame. Program memory use is 61 percent and data memory 43 percent.")

    svcp = root.find("Software Verification Cases and Procedures")
    procedures = svcp.find("Test Procedures")
    procedure = procedures.find("Test Procedure")
    procedures.children = [
        procedures.find("Test Environment Setup"),
        grow(procedure, "TP-01 Tank Rig Accuracy",
             "Runs TC-001, TC-002, TC-006 to TC-008 and TC-012 on the tank rig with the production "
             "processing unit.\n"
             "Each step is recorded with the weighed reference mass."),
        grow(procedure, "TP-02 Interface and Monitoring",
             "Runs TC-003 to TC-005, TC-009 to TC-011 and the low-level test cases on the integration "
             "bench with the ARINC 429 analyser."),
    ]
    fill(root, ["Software Verification Cases and Procedures", "Test Procedures",
                "Test Environment Setup"],
         "The tank rig and the integration bench are set up from their configuration records in "
         "the SECI; the ARINC 429 analyser is checked against its calibration certificate.")

    sas = root.find("Software Accomplishment Summary")
    status = sas.find("Software Status")
    report = status.children[0]
    status.children = [grow(report, "PR-017 Display Flicker at Power-Up",
                            "During the first 200 ms after power-up the total mass label may carry "
                            "no computed data. The display system ignores labels with that status, "
                            "so there is no effect on safety.")]
    results = sas.find("Verification Results Summary")
    result = results.children[0]
    results.children = [
        grow(result, "Result of TP-01", "TP-01 passed on software version 2.1.0 on 12 October 2026."),
        grow(result, "Result of TP-02", "TP-02 passed on software version 2.1.0 on 19 October 2026; "
                                        "PR-017 was raised and remains open."),
    ]
    fill(root, ["Software Accomplishment Summary", "Compliance Statement"],
         "Compliance is not yet claimed for software version 2.1.0. Still open at this issue: the "
         "development, verification, configuration management and quality assurance plans, the "
         "standards and the verification results are outlines still to be written, and PR-017 is "
         "open. The objectives that Rurirud-project status lists as placeholders or missing at level "
         "B are the open items; this statement will claim compliance with the PSAC and the level B "
         "objectives once they are closed.")
    fill(root, ["Software Configuration Index", "Source Code Components"],
         "<DocBook><simplelist type=\"vert\" columns=\"2\">"
         "<member>fq_main.c 2.1.0</member><member>fq_probe.c 2.0.3</member>"
         "<member>fq_mass.c 2.1.0</member><member>fq_tables.c 1.4.0</member>"
         "<member>fq_attitude.c 2.0.0</member><member>fq_monitor.c 2.1.0</member>"
         "<member>fq_a429.c 2.0.1</member></simplelist></DocBook>")
    place_in_own_documents(root)
    prune_to_level(root, "B")
    return root


# ---------------------------------------------------------- pump controller

def pump_controller(root):
    root.title = "Fuel Pump Controller FPGA"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "FPC-10",
        "Author": "Electronic Hardware Group",
        "Document Version": "Issue A, FPC10-",
        "Publication Date": "15 December 2026",
        "Copyright/Years": "2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "Proprietary information of Example Aero Instruments Ltd.",
    }, lambda code: code.replace("/", "-") + "-01")

    phac = ["Plan for Hardware Aspects of Certification"]
    fill(root, phac + ["Hardware Overview"],
         "The FPC-10 is a programmable logic device on the fuel pump control board. It switches the "
         "two boost pumps of each wing tank from crew commands and turns a pump off when its motor "
         "current shows a dry-running pump.")
    fill(root, phac + ["Certification Considerations", "Design Assurance Level and Its Justification"],
         "The device switches every boost pump, so its failure can leave all of them off or all of "
         "them on. With all boost pumps off the engines are fed by gravity and by their own pumps, "
         "which the aircraft flight manual allows below 20000 ft; with all on, a dry-running pump "
         "is not turned off and the tank's overheat detector remains. The system safety assessment "
         "classifies both as major, so the device is developed to level C.")

    hrd = root.find("Hardware Requirements Data")
    group = hrd.find("Hardware Requirements")
    requirement = group.children[0]
    test, element = requirement.children
    element_test = element.children[0]

    def case(template, title, labels, text):
        return grow(template, title, text + "\n<trace>%s</trace>" % labels)

    group.children = [
        grow(requirement, "Pump Command",
             "[SR1] The device shall switch each pump output within 10 ms of a change of its crew "
             "command.\n<trace>FPC-SYS-01</trace>",
             case(test, "HT-01 Command Response", "[SR1]",
                  "Normal range: toggle each command input 100 times, one and all at once. Expected: "
                  "every output follows within 10 ms."),
             case(test, "HT-04 Command Glitches", "[SR1]",
                  "Robustness: apply 1 ms glitches and 50 Hz chatter on each command input. Expected: "
                  "no output changes on a glitch and each follows the settled command within 10 ms."),
             grow(element, "Command Synchroniser",
                  "[SL1] Each command input passes a two-stage synchroniser and a 4 ms debounce "
                  "counter.\n<trace>FPC-SYS-01, cmd_sync.vhd</trace>",
                  case(element_test, "HT-11 Debounce", "[SL1]",
                       "Apply pulses of 3.9, 4 and 5 ms. Expected: only the 4 and 5 ms pulses change "
                       "the output."))),
        grow(requirement, "Dry-Running Protection",
             "[SR2] The device shall turn a pump off when its motor current stays below 20 percent "
             "of nominal for 2 s while the pump is commanded on.\n<trace>FPC-SYS-02</trace>",
             case(test, "HT-02 Dry Running", "[SR2]",
                  "Normal range: hold the simulated current of one pump at 19, 20 and 21 percent of "
                  "nominal for 1.9 and 2.1 s. Expected: only 19 percent held 2 s or more turns the pump "
                  "off, and the other pumps stay on."),
             case(test, "HT-05 Current Sensor Faults", "[SR2]",
                  "Robustness: open and short the current sensor input of one pump, and command the "
                  "pump off and on during the 2 s. Expected: an open sensor turns the pump off after "
                  "2 s, a short does not, and a pump commanded off starts a new 2 s count."),
             grow(element, "Current Monitor",
                  "[SL2] A comparator flag per pump feeds a 2 s timer that clears the pump's "
                  "enable.\n<trace>FPC-SYS-02, cur_mon.vhd</trace>",
                  case(element_test, "HT-12 Timer Boundary", "[SL2]",
                       "Hold the flag for 1.99 s and 2.01 s. Expected: only the second clears the "
                       "enable."))),
    ]
    derived_group = hrd.find("Derived Requirements")
    derived = derived_group.children[0]
    derived_group.children = [
        grow(derived, "Power-Up State",
             "[SR3] The device shall hold all pump outputs off until its configuration has been "
             "loaded and checked.\nThis requirement comes from the choice of an SRAM-based device.\n"
             "<trace>DESIGN-DEVICE-CHOICE</trace>",
             case(derived.children[0], "HT-03 Power-Up", "[SR3]",
                  "Power the board 50 times with the commands on, with slow and interrupted supply "
                  "ramps. Expected: no output is active before the configuration done signal.")),
    ]
    fill(root, ["Hardware Design Representation Data", "Detailed Design Data", "Top-Level Drawing"],
         "Top-level drawing FPC10-TLD-001 issue A lists the device, its configuration file and the "
         "board assembly.")
    fill(root, ["Hardware Accomplishment Summary", "Compliance Statement"],
         "Compliance is not yet claimed for configuration FPC10-CFG-1.0. Still open at this issue: "
         "the plans, the standards, the test procedures and their results are outlines still to be "
         "written. The objectives that Rurirud-project status lists as placeholders at level C are "
         "the open items.")
    place_in_own_documents(root)
    prune_to_level(root, "C")
    return root


# -------------------------------------------------------- brake temperature

BT_SOURCES = ("<DocBook><simplelist type=\"vert\" columns=\"2\">"
              "<member>bt_main.c 1.0.0</member><member>bt_acquire.c 1.0.0</member>"
              "<member>bt_monitor.c 1.0.1</member><member>bt_a429.c 1.0.0</member>"
              "<member>bt_pdi.c 1.0.0</member></simplelist></DocBook>")

BT_PDI = """The parameter data item file BT40-PDI holds, per aircraft variant:
<DocBook>
<informaltable frame="all">
<tgroup cols="4">
<colspec colwidth="3*">
<colspec colwidth="1*">
<colspec colwidth="1*">
<colspec colwidth="1*">
<thead><row><entry>Element</entry><entry>Unit</entry><entry>Allowed range</entry><entry>Default</entry></row></thead>
<tbody>
<row><entry>Hot brake threshold</entry><entry>deg C</entry><entry>300 to 800</entry><entry>500</entry></row>
<row><entry>Number of braked wheels</entry><entry>-</entry><entry>2 or 4</entry><entry>4</entry></row>
<row><entry>File checksum</entry><entry>CRC-32</entry><entry>-</entry><entry>-</entry></row>
</tbody></tgroup></informaltable>
</DocBook>
The executable object code is the same for every variant; only this file differs."""


def brake_temperature(root):
    """DO-178C, level C: a brake temperature monitor whose thresholds come
    from a parameter data item file; only the tool qualification supplement
    is kept."""
    root.title = "Brake Temperature Monitoring Software"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "BTMS-40",
        "Author": "Landing Gear Software Team",
        "Document Version": "Issue A, document BT40-",
        "Publication Date": "10 December 2026",
        "Copyright/Years": "2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "Proprietary information of Example Aero Instruments Ltd.",
    }, lambda code: code.replace("/", "-") + "-001")

    # The project uses no models, no object-oriented features and no formal methods.
    root.children = [c for c in root.children if c.title not in (
        "DO-331 Model-Based Development and Verification", "DO-332 Object-Oriented Technology",
        "DO-333 Formal Methods")]

    psac = ["Plan for Software Aspects of Certification"]
    fill(root, psac + ["System Overview"],
         "The BTMS-40 measures the temperature of the four main wheel brakes of a regional "
         "aircraft and warns the crew of a hot brake before take-off.\n"
         "A thermocouple on each brake feeds the monitoring unit, which sends the temperatures to "
         "the cockpit display over ARINC 429 and drives the brake hot discrete.")
    fill(root, psac + ["Software Overview"],
         "The software samples the thermocouples every 100 ms, converts and validates the "
         "temperatures, compares them with the hot brake threshold and transmits them.\n"
         "The threshold and the number of braked wheels come from a parameter data item file, so "
         "one executable serves every aircraft variant.")
    fill(root, psac + ["Certification Considerations", "Certification Basis"],
         "Type certification of the aircraft under the airworthiness requirements for transport "
         "category aircraft. DO-178C with its tool qualification supplement DO-330 is proposed as "
         "the means of compliance for the software.")
    fill(root, psac + ["Certification Considerations", "Software Level and Its Justification"],
         "The system safety assessment classifies a missing hot brake warning as major, since the "
         "crew also checks the brake temperatures on the display. The software is therefore "
         "developed to <emphasis>level C</emphasis>.")
    additional = psac + ["Additional Considerations"]
    fill(root, additional + ["Tool Qualification"],
         "The structural coverage tool is qualified at TQL-5 (criteria 3): its reports are the "
         "evidence of statement coverage. No development tool is qualified.")
    fill(root, additional + ["Parameter Data Items"],
         "The file BT40-PDI configures the hot brake threshold and the number of braked wheels. It "
         "is a configuration item of its own and is verified against the structure given in the "
         "SDD for every allowed value.")
    fill(root, additional + ["Supplements Used"],
         "DO-330 applies to the coverage tool. DO-331, DO-332 and DO-333 do not apply.")
    for title in ["Alternative Methods of Compliance", "Previously Developed Software",
                  "Option-Selectable Software", "User-Modifiable Software",
                  "Commercial Off-the-Shelf Software", "Multiple-Version Dissimilar Software",
                  "Product Service History"]:
        fill(root, additional + [title], "Not applicable.")
    fill(root, additional + ["Field-Loadable Software"],
         "The executable and the parameter data item file are loaded separately through the "
         "maintenance connector; each carries a CRC-32 that the unit checks before it starts.")

    tools = ["DO-330 Tool Qualification", "Tool Qualification (DO-330)"]
    fill(root, tools + ["Tool Qualification Needs"],
         "One tool needs qualification: the structural coverage analyser CovCheck 4.2, whose reports "
         "replace a manual coverage review.")
    fill(root, tools + ["Tool Qualification Needs", "Tool Qualification Criteria"],
         "CovCheck can only fail to detect missing coverage: criteria 3.")
    fill(root, tools + ["Tool Qualification Needs", "Tool Qualification Levels"],
         "Criteria 3 at software level C gives TQL-5.")

    srd = root.find("Software Requirements Data")
    fill(root, ["Software Requirements Data", "Allocation of System Requirements to Software"],
         "The system requirements BT-SYS-010 to BT-SYS-030 are allocated to the software. "
         "BT-SYS-020, the hot brake warning, is safety-related.")
    fill(root, ["Software Requirements Data", "Parameter Data Item Requirements"],
         "The software reads the hot brake threshold and the number of braked wheels from the "
         "parameter data item file at power-up. A file with a wrong checksum or a value outside "
         "its allowed range makes the software use the defaults and report a maintenance fault.")

    hlr_group = srd.find("High-Level Requirements")
    hlr_group.text = ("The requirements are grouped by function: acquisition, warning and output. "
                      "Each function's design and test cases follow its requirement.")
    hlr = hlr_group.children[0]
    hl_test, llr = hlr.children
    ll_test = llr.children[0]

    def req_test(title, labels, text):
        return grow(hl_test, title, text + "\n<trace>%s</trace>" % labels)

    def low(title, text, trace, *tests):
        return grow(llr, title, text + "\n<trace>%s</trace>" % trace, *tests)

    def low_test(title, labels, text):
        return grow(ll_test, title, text + "\n<trace>%s</trace>" % labels)

    hlr_group.children = [
        grow(hlr, "Brake Temperature Acquisition",
             "[SR1] The software shall compute the temperature of each braked wheel from its "
             "thermocouple input every 100 ms, and report it invalid outside -60 to 1200 deg C.\n"
             "<trace>BT-SYS-010</trace>",
             req_test("TC-001 Temperature Range", "[SR1]",
                      "Apply thermocouple inputs for -61, -60, 20, 1200 and 1201 deg C on each "
                      "channel; the three inner values shall be reported within 5 deg C and the "
                      "outer two as invalid."),
             low("Thermocouple Conversion",
                 "[SL1] The acquisition shall convert each input with the type K table and mark a "
                 "sample invalid outside the table.",
                 "[SR1], BT-SYS-010, bt_acquire.c",
                 low_test("TC-101 Table Ends", "[SL1]",
                          "Drive the conversion at the first and last table points and one step "
                          "beyond each; the values beyond shall be invalid."))),
        grow(hlr, "Hot Brake Warning",
             "[SR2] The software shall set the brake hot discrete when a valid brake temperature "
             "stays above the hot brake threshold of the parameter data item file for 2 s.\n"
             "<trace>BT-SYS-020</trace>",
             req_test("TC-002 Hot Brake Threshold", "[SR2]",
                      "With the threshold at 300, 500 and 800 deg C, raise one brake to 1 deg C "
                      "above it; the discrete shall be set after 2 s, and not when the brake falls "
                      "back within 1.9 s."),
             low("Hot Brake Timer",
                 "[SL2] The monitor shall count the cycles in which any valid temperature is above "
                 "the threshold and set the discrete at 20.",
                 "[SR2], BT-SYS-020, bt_monitor.c",
                 low_test("TC-102 Timer Reset", "[SL2]",
                          "Alternate a brake around the threshold every 1.5 s; the discrete shall "
                          "never be set."))),
        grow(hlr, "Temperature Output",
             "[SR3] The software shall transmit the temperature and validity of each braked wheel "
             "on the ARINC 429 output every 200 ms.\n"
             "<trace>BT-SYS-030</trace>",
             req_test("TC-003 Output Rate and Validity", "[SR3]",
                      "Record the output for 60 s with one input open; every label shall appear "
                      "every 200 ms within 10 ms, the open channel with failure warning."),
             low("Label Encoding",
                 "[SL3] The output shall encode each temperature in 1 deg C steps and set the "
                 "sign/status matrix from its validity.",
                 "[SR3], BT-SYS-030, bt_a429.c",
                 low_test("TC-103 Label Encoding", "[SL3]",
                          "Feed -60, 0, 1200 deg C and an invalid sample; the words shall match "
                          "the interface control document."))),
    ]

    derived_group = srd.find("Derived Requirements")
    derived_group.text = ""  # its sections say it all; the SDD gets no heading without content
    feedback, derived = derived_group.children
    feedback.text = ("SR4 was given to the system process and the safety assessment on 3 September "
                     "2026; the assessment accepted it with no new failure condition.")
    derived_group.children = [
        feedback,
        grow(derived, "Parameter File Fallback",
             "[SR4] The software shall use the default threshold of 500 deg C and four braked "
             "wheels when the parameter data item file fails its checks.\n"
             "This requirement comes from loading the file apart from the executable.\n"
             "<trace>ARCH-PDI-LOAD</trace>",
             grow(derived.children[0], "TC-004 Corrupted Parameter File",
                  "Load a file with a wrong checksum and one with a threshold of 900 deg C; both "
                  "shall give the defaults and a maintenance fault.\n"
                  "<trace>[SR4]</trace>")),
    ]

    sdd = ["Software Design Description"]
    fill(root, sdd + ["Software Architecture"],
         "One cyclic executive with a 100 ms frame calls acquisition, monitoring and output in "
         "turn; the parameter data item file is read once at power-up by bt_pdi.c.")
    fill(root, sdd + ["Data Coupling and Control Coupling"],
         "Acquisition writes the temperature table that monitoring and output read; the parameter "
         "reader writes the threshold that monitoring reads. The executive is the only caller of "
         "the three components.")
    fill(root, sdd + ["Parameter Data Item Structure"], BT_PDI)
    derived_low = root.find(*sdd, "Derived Low-Level Requirements")
    derived_low.text = ("The design adds no low-level requirement that a high-level requirement does "
                        "not ask for.")
    derived_low.children = []

    fill(root, ["Software Verification Plan", "Verification Methods", "Parameter Data Item Verification"],
         "Each issue of BT40-PDI is checked element by element against the structure in the SDD, and "
         "the requirements-based tests run with the smallest, the default and the largest "
         "threshold.")

    svcp = root.find("Software Verification Cases and Procedures")
    procedures = svcp.find("Test Procedures")
    procedure = procedures.find("Test Procedure")
    procedures.children = [
        procedures.find("Test Environment Setup"),
        grow(procedure, "TP-01 Bench Tests",
             "Runs TC-001 to TC-004 and the low-level test cases on the integration bench with a "
             "thermocouple simulator and the ARINC 429 analyser, once per parameter file of the "
             "test set."),
    ]
    fill(root, ["Verification Results and Trace Data", "Software Verification Results",
                "Parameter Data Item Verification Results"],
         "BT40-PDI issue A for both variants passed the element checks on 2 December 2026.")

    sas = root.find("Software Accomplishment Summary")
    status = sas.find("Software Status")
    report = status.children[0]
    status.children = [grow(report, "PR-004 Coverage of the Fault Handler",
                            "Two statements of the maintenance fault handler are not yet covered by "
                            "requirements-based tests. The analysis is open; it does not affect "
                            "the hot brake warning.")]
    results = sas.find("Verification Results Summary")
    result = results.children[0]
    results.children = [
        grow(result, "Result of TP-01", "TP-01 passed on software version 1.0.1 on 4 December 2026; "
                                        "PR-004 remains open."),
    ]
    fill(root, ["Software Accomplishment Summary", "Compliance Statement"],
         "The BTMS-40 software version 1.0.1 meets the objectives of DO-178C for level C except for "
         "the statement coverage gap of PR-004, which is still open.")
    fill(root, ["Software Configuration Index", "Source Code"], BT_SOURCES)
    fill(root, ["Software Configuration Index", "Parameter Data Item File",
                "Parameter Data Item File Identification"],
         "BT40-PDI-A issue A, CRC-32 0x5A3C91E2, for executable BT40-EOC version 1.0.1.")
    place_in_own_documents(root)
    prune_to_level(root, "C")
    return root
