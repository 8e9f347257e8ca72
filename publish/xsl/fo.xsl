<?xml version="1.0" encoding="UTF-8"?>
<!-- One PDF per document through FOP: title page, table of contents, the
     sections with generation's numbers, "page N of M" in the footer and
     links that FOP turns into PDF link annotations and destinations. Every
     font is DejaVu (fop.xconf embeds it); a matrix (rurirud.matrix = 1)
     prints in landscape with its table right below its title. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:fo="http://www.w3.org/1999/XSL/Format">

  <xsl:import href="http://docbook.sourceforge.net/release/xsl/current/fo/docbook.xsl"/>
  <xsl:include href="common.xsl"/>

  <!-- Set by publishing: what the title page and the metadata say beside the front matter. -->
  <xsl:param name="rurirud.matrix" select="0"/>
  <xsl:param name="rurirud.document.number" select="''"/>
  <xsl:param name="rurirud.revision" select="''"/>
  <xsl:param name="rurirud.dataset" select="''"/>
  <xsl:param name="rurirud.baseline" select="''"/>
  <xsl:param name="rurirud.prepared.by" select="''"/>
  <xsl:param name="rurirud.approved.by" select="''"/>

  <xsl:param name="fop1.extensions" select="1"/>
  <xsl:param name="paper.type" select="'A4'"/>
  <xsl:param name="page.orientation">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">landscape</xsl:when>
      <xsl:otherwise>portrait</xsl:otherwise>
    </xsl:choose>
  </xsl:param>
  <xsl:param name="page.margin.inner">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">1.5cm</xsl:when>
      <xsl:otherwise>2cm</xsl:otherwise>
    </xsl:choose>
  </xsl:param>
  <xsl:param name="page.margin.outer">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">1.5cm</xsl:when>
      <xsl:otherwise>2cm</xsl:otherwise>
    </xsl:choose>
  </xsl:param>
  <xsl:param name="double.sided" select="0"/>
  <xsl:param name="body.start.indent" select="'0pt'"/>
  <!-- One family for text, headings and tables, as on the site; the
       fallback lists name nothing that would not be embedded. -->
  <xsl:param name="body.font.family" select="'DejaVu Sans'"/>
  <xsl:param name="title.font.family" select="'DejaVu Sans'"/>
  <xsl:param name="sans.font.family" select="'DejaVu Sans'"/>
  <xsl:param name="monospace.font.family" select="'DejaVu Sans Mono'"/>
  <xsl:param name="symbol.font.family" select="''"/>
  <xsl:param name="dingbat.font.family" select="'DejaVu Sans'"/>
  <xsl:param name="body.font.master" select="10"/>
  <xsl:param name="footnote.font.size" select="'8pt'"/>
  <xsl:param name="line-height" select="'1.35'"/>
  <xsl:param name="header.rule" select="1"/>
  <xsl:param name="footer.rule" select="1"/>
  <xsl:param name="header.column.widths">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">4 0 2</xsl:when>
      <xsl:otherwise>1 1 1</xsl:otherwise>
    </xsl:choose>
  </xsl:param>
  <xsl:param name="footer.column.widths" select="'4 1 2'"/>
  <xsl:param name="draft.mode" select="'no'"/>
  <xsl:param name="hyphenate" select="'false'"/>
  <xsl:param name="alignment" select="'left'"/>
  <xsl:param name="ulink.hyphenate" select="''"/>
  <xsl:param name="insert.xref.page.number" select="'no'"/>
  <xsl:param name="generate.section.toc.level" select="0"/>
  <xsl:param name="section.autolabel.max.depth" select="8"/>
  <xsl:param name="make.index.markup" select="0"/>

  <!-- The title page is a page of its own, then the table of contents. -->
  <xsl:attribute-set name="toc.margin.properties">
    <xsl:attribute name="break-before">page</xsl:attribute>
    <xsl:attribute name="break-after">page</xsl:attribute>
  </xsl:attribute-set>

  <!-- Headings in proportion to 10 pt text. -->
  <xsl:attribute-set name="section.title.level1.properties">
    <xsl:attribute name="font-size">14pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="section.title.level2.properties">
    <xsl:attribute name="font-size">12pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="section.title.level3.properties">
    <xsl:attribute name="font-size">11pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="section.title.level4.properties">
    <xsl:attribute name="font-size">10pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="section.title.level5.properties">
    <xsl:attribute name="font-size">10pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="section.title.level6.properties">
    <xsl:attribute name="font-size">10pt</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="component.title.properties">
    <xsl:attribute name="font-size">14pt</xsl:attribute>
  </xsl:attribute-set>

  <!-- Tables: a size smaller than the text, cells apart, the header row
       shaded; FOP repeats the header row on every page a table runs over. -->
  <xsl:attribute-set name="table.properties">
    <xsl:attribute name="font-size">
      <xsl:choose>
        <xsl:when test="$rurirud.matrix = 1">7.5pt</xsl:when>
        <xsl:otherwise>9pt</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="table.cell.padding">
    <xsl:attribute name="padding-start">4pt</xsl:attribute>
    <xsl:attribute name="padding-end">4pt</xsl:attribute>
    <xsl:attribute name="padding-top">2.5pt</xsl:attribute>
    <xsl:attribute name="padding-bottom">2.5pt</xsl:attribute>
  </xsl:attribute-set>

  <!-- A coverage bar (a one-row table of coloured cells) is a thin bar under its line. -->
  <xsl:attribute-set name="informal.object.properties">
    <xsl:attribute name="space-before.optimum">
      <xsl:choose>
        <xsl:when test="@role = 'coverage-bar'">1pt</xsl:when>
        <xsl:otherwise>1em</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
    <xsl:attribute name="space-before.minimum">
      <xsl:choose>
        <xsl:when test="@role = 'coverage-bar'">0pt</xsl:when>
        <xsl:otherwise>0.5em</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
    <xsl:attribute name="space-before.maximum">
      <xsl:choose>
        <xsl:when test="@role = 'coverage-bar'">2pt</xsl:when>
        <xsl:otherwise>2em</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:attribute-set>
  <xsl:template name="table.cell.block.properties">
    <xsl:if test="ancestor::informaltable[@role = 'coverage-bar']">
      <xsl:attribute name="font-size">4pt</xsl:attribute>
      <xsl:attribute name="line-height">4pt</xsl:attribute>
    </xsl:if>
    <xsl:if test="ancestor::thead or ancestor::tfoot">
      <xsl:attribute name="font-weight">bold</xsl:attribute>
    </xsl:if>
  </xsl:template>
  <xsl:param name="table.frame.border.color" select="'#8c959f'"/>
  <xsl:param name="table.cell.border.color" select="'#c3cad2'"/>
  <xsl:param name="table.frame.border.thickness" select="'0.6pt'"/>
  <xsl:param name="table.cell.border.thickness" select="'0.4pt'"/>

  <!-- A matrix's header cells are narrow: a long word there may break
       between its letters (a soft hyphen, shown only where the line breaks),
       for FOP has no hyphenation patterns here and would cut the word off. -->
  <xsl:template match="thead//entry//text()">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">
        <xsl:call-template name="rurirud.breakable">
          <xsl:with-param name="text" select="."/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- `text` with a soft hyphen between the letters of each word of nine or more, three from either end. -->
  <xsl:template name="rurirud.breakable">
    <xsl:param name="text"/>
    <xsl:variable name="word">
      <xsl:choose>
        <xsl:when test="contains($text, ' ')"><xsl:value-of select="substring-before($text, ' ')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string-length($word) &gt;= 9 and translate($word, '-/;,.()', '') = $word">
        <xsl:value-of select="substring($word, 1, 3)"/>
        <xsl:call-template name="rurirud.soft.hyphens">
          <xsl:with-param name="letters" select="substring($word, 4, string-length($word) - 6)"/>
        </xsl:call-template>
        <xsl:text>&#173;</xsl:text>
        <xsl:value-of select="substring($word, string-length($word) - 2)"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$word"/></xsl:otherwise>
    </xsl:choose>
    <xsl:if test="contains($text, ' ')">
      <xsl:text> </xsl:text>
      <xsl:call-template name="rurirud.breakable">
        <xsl:with-param name="text" select="substring-after($text, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="rurirud.soft.hyphens">
    <xsl:param name="letters"/>
    <xsl:if test="$letters != ''">
      <xsl:text>&#173;</xsl:text>
      <xsl:value-of select="substring($letters, 1, 1)"/>
      <xsl:call-template name="rurirud.soft.hyphens">
        <xsl:with-param name="letters" select="substring($letters, 2)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="table.row.properties">
    <xsl:if test="ancestor::thead">
      <xsl:attribute name="keep-with-next.within-column">always</xsl:attribute>
      <xsl:attribute name="background-color">#e8edf3</xsl:attribute>
      <xsl:attribute name="font-weight">bold</xsl:attribute>
    </xsl:if>
  </xsl:template>

  <!-- Paragraphs of a cell stand line under line, as on the site. -->
  <xsl:template match="entry/para">
    <fo:block space-before="1.5pt" space-after="1.5pt">
      <xsl:call-template name="anchor"/>
      <xsl:apply-templates/>
    </fo:block>
  </xsl:template>

  <xsl:attribute-set name="monospace.properties">
    <xsl:attribute name="font-size">0.9em</xsl:attribute>
  </xsl:attribute-set>

  <xsl:attribute-set name="xref.properties">
    <xsl:attribute name="color">#0b5cad</xsl:attribute>
  </xsl:attribute-set>

  <xsl:attribute-set name="admonition.title.properties">
    <xsl:attribute name="font-size">10pt</xsl:attribute>
    <xsl:attribute name="font-weight">bold</xsl:attribute>
    <xsl:attribute name="keep-with-next.within-column">always</xsl:attribute>
  </xsl:attribute-set>

  <!-- A traceability note: a side rule, a small caption and one line per trace line. -->
  <xsl:template match="note[title = 'Traceability']">
    <fo:block space-before="3pt" space-after="6pt" padding-start="6pt" start-indent="0pt"
              border-start-style="solid" border-start-width="1.5pt" border-start-color="#0b5cad"
              font-size="8.5pt" line-height="1.3" keep-together.within-column="always">
      <xsl:if test="@id"><xsl:attribute name="id"><xsl:value-of select="@id"/></xsl:attribute></xsl:if>
      <fo:block font-size="7pt" font-weight="bold" color="#57606a" keep-with-next.within-column="always">
        <xsl:apply-templates select="title/node()"/>
      </fo:block>
      <xsl:apply-templates select="node()[not(self::title)]"/>
    </fo:block>
  </xsl:template>

  <xsl:template match="note[title = 'Traceability']/para">
    <fo:block><xsl:apply-templates/></fo:block>
  </xsl:template>

  <!-- Footer: the document identifier left, "page N of M" right; M is the
       page of the empty end mark that publishing puts after the last section. -->
  <xsl:template name="footer.content">
    <xsl:param name="pageclass" select="''"/>
    <xsl:param name="sequence" select="''"/>
    <xsl:param name="position" select="''"/>
    <xsl:param name="gentext-key" select="''"/>
    <fo:block>
      <xsl:choose>
        <xsl:when test="$position = 'left'">
          <xsl:value-of select="$rurirud.identifier"/>
        </xsl:when>
        <xsl:when test="$position = 'right'">
          <xsl:text>page </xsl:text>
          <fo:page-number/>
          <xsl:text> of </xsl:text>
          <fo:page-number-citation ref-id="rurirud-end"/>
        </xsl:when>
      </xsl:choose>
    </fo:block>
  </xsl:template>

  <!-- Header: the short title (product and document code) in the middle; a
       matrix has its title left and its identifier right on every page. -->
  <xsl:template name="header.content">
    <xsl:param name="pageclass" select="''"/>
    <xsl:param name="sequence" select="''"/>
    <xsl:param name="position" select="''"/>
    <xsl:param name="gentext-key" select="''"/>
    <fo:block>
      <xsl:choose>
        <xsl:when test="$rurirud.matrix = 1 and $position = 'left'">
          <xsl:apply-templates select="/article/articleinfo/title/node()"/>
        </xsl:when>
        <xsl:when test="$rurirud.matrix = 1 and $position = 'right'">
          <xsl:call-template name="rurirud.document.identifier"/>
        </xsl:when>
        <xsl:when test="$rurirud.matrix != 1 and $position = 'center' and $pageclass != 'titlepage'">
          <xsl:apply-templates select="/article/articleinfo/titleabbrev/node()"/>
        </xsl:when>
      </xsl:choose>
    </fo:block>
  </xsl:template>

  <xsl:attribute-set name="header.content.properties">
    <xsl:attribute name="font-size">8pt</xsl:attribute>
    <xsl:attribute name="color">#57606a</xsl:attribute>
  </xsl:attribute-set>
  <xsl:attribute-set name="footer.content.properties">
    <xsl:attribute name="font-size">8pt</xsl:attribute>
    <xsl:attribute name="color">#57606a</xsl:attribute>
  </xsl:attribute-set>

  <!-- What identifies the document: its number, the identifier a matrix's header block gives, else what publishing names it by. -->
  <xsl:template name="rurirud.document.identifier">
    <xsl:variable name="matrix.identifier"
                  select="/article//informaltable[@role = 'matrix-header']//row[normalize-space(entry[1]) = 'Matrix identifier']/entry[2]"/>
    <xsl:choose>
      <xsl:when test="$rurirud.document.number != ''"><xsl:value-of select="$rurirud.document.number"/></xsl:when>
      <xsl:when test="normalize-space($matrix.identifier[1]) != ''">
        <xsl:value-of select="normalize-space($matrix.identifier[1])"/>
      </xsl:when>
      <xsl:when test="/article/articleinfo/biblioid">
        <xsl:value-of select="normalize-space(/article/articleinfo/biblioid[1])"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$rurirud.identifier"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:include href="fo_titlepage.xsl"/>

  <xsl:template match="phrase[@role='missing-graphic']">
    <fo:inline font-style="italic" color="#a40e26"><xsl:apply-templates/></fo:inline>
  </xsl:template>

</xsl:stylesheet>
