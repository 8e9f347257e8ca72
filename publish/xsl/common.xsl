<?xml version="1.0" encoding="UTF-8"?>
<!-- Rurirud's layer over the DocBook XSL stylesheets, shared by HTML and FO:
     a section shows the number generation gave it (its label attribute) and
     nothing else; sections without one stay unnumbered. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:param name="section.autolabel" select="0"/>
  <xsl:param name="section.label.includes.component.label" select="0"/>
  <xsl:param name="use.extensions" select="0"/>
  <xsl:param name="generate.toc">article toc,title</xsl:param>
  <xsl:param name="toc.section.depth" select="4"/>
  <xsl:param name="toc.max.depth" select="4"/>
  <xsl:param name="admon.graphics" select="0"/>
  <xsl:param name="ulink.show" select="0"/>
  <xsl:param name="rurirud.identifier" select="''"/>

  <!-- Numbered exactly when generation numbered it. -->
  <xsl:template name="label.this.section">
    <xsl:param name="section" select="."/>
    <xsl:choose>
      <xsl:when test="$section/@label != ''">1</xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The label is the whole number; no parent number is put before it. -->
  <xsl:template match="section" mode="label.markup">
    <xsl:value-of select="@label"/>
  </xsl:template>

</xsl:stylesheet>
