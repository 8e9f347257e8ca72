<?xml version="1.0" encoding="UTF-8"?>
<!-- One HTML page per document of the set, with Rurirud's own stylesheet. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:import href="http://docbook.sourceforge.net/release/xsl/current/html/docbook.xsl"/>
  <xsl:include href="common.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="no" doctype-system="about:legacy-compat"/>

  <xsl:param name="html.stylesheet" select="'rurirud.css'"/>
  <xsl:param name="html.stylesheet.type" select="'text/css'"/>
  <xsl:param name="generate.id.attributes" select="1"/>
  <xsl:param name="css.decoration" select="0"/>
  <xsl:param name="make.valid.html" select="1"/>
  <xsl:param name="html.cleanup" select="1"/>
  <xsl:param name="ulink.target" select="''"/>
  <xsl:param name="generate.meta.abstract" select="0"/>
  <!-- The page the document set is listed on; empty on that page itself. -->
  <xsl:param name="rurirud.index.href" select="'index.html'"/>
  <xsl:param name="rurirud.pdf.href" select="''"/>

  <!-- No request leaves the page: no favicon lookup either. -->
  <xsl:template name="user.head.content">
    <meta name="viewport" content="width=device-width, initial-scale=1"/>
    <link rel="icon" href="data:,"/>
  </xsl:template>

  <xsl:template name="user.header.content">
    <xsl:if test="$rurirud.index.href != '' or $rurirud.pdf.href != ''">
      <div class="site-navigation">
        <xsl:if test="$rurirud.index.href != ''">
          <a class="to-index" href="{$rurirud.index.href}">Document set</a>
        </xsl:if>
        <xsl:if test="$rurirud.pdf.href != ''">
          <a class="to-pdf" href="{$rurirud.pdf.href}">PDF</a>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- The title page shows the company and the title-page graphic too. -->
  <xsl:template name="article.titlepage.before.recto">
    <xsl:variable name="info" select="articleinfo"/>
    <xsl:if test="$info/corpname">
      <p class="corpname"><xsl:apply-templates select="$info/corpname/node()"/></p>
    </xsl:if>
    <xsl:for-each select="$info/graphic[@fileref != '']">
      <div class="titlepage-graphic"><img src="{@fileref}" alt=""/></div>
    </xsl:for-each>
    <xsl:if test="$rurirud.identifier != ''">
      <p class="identifier"><xsl:value-of select="$rurirud.identifier"/></p>
    </xsl:if>
  </xsl:template>

  <!-- An area of an image map that names a section link of the page leads
       where that link leads: a node of a trace diagram to its item's section. -->
  <xsl:template name="href.target">
    <xsl:param name="context" select="."/>
    <xsl:param name="object" select="."/>
    <xsl:choose>
      <xsl:when test="$object/self::ulink[@role='section']">
        <xsl:value-of select="$object/@url"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:text>#</xsl:text>
        <xsl:call-template name="object.id">
          <xsl:with-param name="object" select="$object"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A traceability note: a side rule, a small caption and one line per trace line, as in the PDF. -->
  <xsl:template match="note[title = 'Traceability']">
    <div class="note trace-note">
      <xsl:call-template name="id.attribute"/>
      <p class="trace-caption"><xsl:apply-templates select="title/node()"/></p>
      <xsl:apply-templates select="node()[not(self::title)]"/>
    </div>
  </xsl:template>

  <xsl:template match="phrase[@role='missing-graphic']">
    <span class="missing-graphic"><xsl:apply-templates/></span>
  </xsl:template>

  <!-- The tables of many columns (the compliance matrix's, role "compliance-matrix",
       and the records page's, role "records") get a class of their own, so that the
       site's CSS can give them more than the text's width. -->
  <xsl:template match="table[@role='compliance-matrix' or @role='records']" mode="class.value">
    <xsl:param name="class" select="local-name(.)"/>
    <xsl:value-of select="concat($class, ' wide-table')"/>
  </xsl:template>

</xsl:stylesheet>
