<?xml version="1.0" encoding="UTF-8"?>
<!-- One PDF per document through FOP: title page, table of contents, the
     sections with generation's numbers, "page N of M" in the footer and
     links that FOP turns into PDF link annotations and destinations. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:fo="http://www.w3.org/1999/XSL/Format">

  <xsl:import href="http://docbook.sourceforge.net/release/xsl/current/fo/docbook.xsl"/>
  <xsl:include href="common.xsl"/>

  <xsl:param name="fop1.extensions" select="1"/>
  <xsl:param name="paper.type" select="'A4'"/>
  <xsl:param name="double.sided" select="0"/>
  <xsl:param name="body.start.indent" select="'0pt'"/>
  <xsl:param name="body.font.family" select="'serif'"/>
  <xsl:param name="title.font.family" select="'sans-serif'"/>
  <xsl:param name="body.font.master" select="10.5"/>
  <xsl:param name="header.rule" select="1"/>
  <xsl:param name="footer.rule" select="1"/>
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

  <xsl:attribute-set name="xref.properties">
    <xsl:attribute name="color">#0b5cad</xsl:attribute>
  </xsl:attribute-set>

  <xsl:attribute-set name="admonition.title.properties">
    <xsl:attribute name="font-size">10pt</xsl:attribute>
    <xsl:attribute name="font-weight">bold</xsl:attribute>
    <xsl:attribute name="keep-with-next.within-column">always</xsl:attribute>
  </xsl:attribute-set>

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

  <!-- Header: the short title (product and document code) in the middle. -->
  <xsl:template name="header.content">
    <xsl:param name="pageclass" select="''"/>
    <xsl:param name="sequence" select="''"/>
    <xsl:param name="position" select="''"/>
    <xsl:param name="gentext-key" select="''"/>
    <fo:block>
      <xsl:if test="$position = 'center' and $pageclass != 'titlepage'">
        <xsl:apply-templates select="/article/articleinfo/titleabbrev/node()"/>
      </xsl:if>
    </fo:block>
  </xsl:template>

  <!-- The title page: company, graphic, title, identifier, issue, date, copyright. -->
  <xsl:template name="article.titlepage.before.recto">
    <xsl:variable name="info" select="articleinfo"/>
    <xsl:if test="$info/corpname">
      <fo:block font-family="sans-serif" font-size="12pt" space-after="12pt" text-align="center">
        <xsl:apply-templates select="$info/corpname/node()"/>
      </fo:block>
    </xsl:if>
    <xsl:for-each select="$info/graphic[@fileref != '']">
      <fo:block text-align="center" space-after="18pt">
        <fo:external-graphic src="url({@fileref})" content-height="3cm" content-width="scale-to-fit"
                             scaling="uniform"/>
      </fo:block>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="phrase[@role='missing-graphic']">
    <fo:inline font-style="italic" color="#a40e26"><xsl:apply-templates/></fo:inline>
  </xsl:template>

</xsl:stylesheet>
