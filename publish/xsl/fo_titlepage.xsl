<?xml version="1.0" encoding="UTF-8"?>
<!-- The PDF title page (company, graphic, title, then a block of document
     number, revision, date and who prepared and approved it, as the front
     matter's Author, Prepared_By and Approved_By give them) and the XMP
     metadata: title, author, document identifier, the dataset and its baseline. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:fo="http://www.w3.org/1999/XSL/Format">

  <xsl:template name="article.titlepage.before.recto"/>

  <xsl:template name="article.titlepage.recto">
    <xsl:variable name="info" select="articleinfo"/>
    <xsl:if test="$info/corpname">
      <fo:block font-size="11pt" color="#57606a" space-after="12pt" text-align="center">
        <xsl:apply-templates select="$info/corpname/node()"/>
      </fo:block>
    </xsl:if>
    <xsl:for-each select="$info/graphic[@fileref != '']">
      <fo:block text-align="center" space-after="18pt">
        <fo:external-graphic src="url({@fileref})" content-height="3cm" content-width="scale-to-fit"
                             scaling="uniform"/>
      </fo:block>
    </xsl:for-each>
    <fo:block font-size="{$rurirud.title.size}" font-weight="bold" line-height="1.25" text-align="center"
              space-after="6pt" keep-with-next.within-column="always">
      <xsl:apply-templates select="$info/title/node()"/>
    </fo:block>
    <xsl:for-each select="$info/subtitle">
      <fo:block font-size="11pt" text-align="center" space-after="6pt"><xsl:apply-templates/></fo:block>
    </xsl:for-each>
    <xsl:if test="$rurirud.matrix != 1">
      <xsl:call-template name="rurirud.release.block"/>
      <xsl:for-each select="$info/copyright">
        <fo:block font-size="8.5pt" text-align="center" space-before="18pt">
          <xsl:apply-templates select="." mode="titlepage.mode"/>
        </fo:block>
      </xsl:for-each>
      <xsl:for-each select="$info/legalnotice">
        <fo:block font-size="8.5pt" color="#57606a" text-align="start" space-before="6pt">
          <xsl:apply-templates select="*"/>
        </fo:block>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>

  <xsl:param name="rurirud.title.size">
    <xsl:choose>
      <xsl:when test="$rurirud.matrix = 1">16pt</xsl:when>
      <xsl:otherwise>20pt</xsl:otherwise>
    </xsl:choose>
  </xsl:param>

  <!-- Document number, revision, date, prepared and approved by: the rows the front matter fills. -->
  <xsl:template name="rurirud.release.block">
    <xsl:variable name="info" select="articleinfo"/>
    <fo:table table-layout="fixed" width="12cm" start-indent="2.5cm" space-before="24pt" font-size="10pt"
              border-top="0.6pt solid #8c959f" border-bottom="0.6pt solid #8c959f">
      <fo:table-column column-width="4cm"/>
      <fo:table-column column-width="8cm"/>
      <fo:table-body start-indent="0pt">
        <xsl:choose>
          <xsl:when test="$rurirud.document.number != ''">
            <xsl:call-template name="rurirud.release.row">
              <xsl:with-param name="label">Document number</xsl:with-param>
              <xsl:with-param name="value" select="$rurirud.document.number"/>
            </xsl:call-template>
            <xsl:if test="$rurirud.revision != ''">
              <xsl:call-template name="rurirud.release.row">
                <xsl:with-param name="label">Revision</xsl:with-param>
                <xsl:with-param name="value" select="$rurirud.revision"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:when>
          <xsl:when test="$info/releaseinfo">
            <xsl:call-template name="rurirud.release.row">
              <xsl:with-param name="label">Issue</xsl:with-param>
              <xsl:with-param name="value" select="$info/releaseinfo"/>
            </xsl:call-template>
          </xsl:when>
        </xsl:choose>
        <xsl:if test="$info/pubdate">
          <xsl:call-template name="rurirud.release.row">
            <xsl:with-param name="label">Date</xsl:with-param>
            <xsl:with-param name="value" select="$info/pubdate"/>
          </xsl:call-template>
        </xsl:if>
        <xsl:choose>
          <xsl:when test="$rurirud.prepared.by != ''">
            <xsl:call-template name="rurirud.release.row">
              <xsl:with-param name="label">Prepared by</xsl:with-param>
              <xsl:with-param name="value" select="$rurirud.prepared.by"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:for-each select="$info/corpauthor | $info/author">
              <xsl:call-template name="rurirud.release.row">
                <xsl:with-param name="label">Prepared by</xsl:with-param>
                <xsl:with-param name="value" select="."/>
              </xsl:call-template>
            </xsl:for-each>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:if test="$rurirud.approved.by != ''">
          <xsl:call-template name="rurirud.release.row">
            <xsl:with-param name="label">Approved by</xsl:with-param>
            <xsl:with-param name="value" select="$rurirud.approved.by"/>
          </xsl:call-template>
        </xsl:if>
        <!-- An empty table body is no valid FO. -->
        <xsl:if test="$rurirud.document.number = '' and $rurirud.prepared.by = '' and $rurirud.approved.by = '' and
                      not($info/releaseinfo | $info/pubdate | $info/corpauthor | $info/author)">
          <fo:table-row><fo:table-cell><fo:block/></fo:table-cell></fo:table-row>
        </xsl:if>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <xsl:template name="rurirud.release.row">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <fo:table-row>
      <fo:table-cell padding="3pt 4pt">
        <fo:block color="#57606a" text-align="start"><xsl:value-of select="$label"/></fo:block>
      </fo:table-cell>
      <fo:table-cell padding="3pt 4pt">
        <fo:block text-align="start" font-weight="bold"><xsl:value-of select="normalize-space($value)"/></fo:block>
      </fo:table-cell>
    </fo:table-row>
  </xsl:template>

  <!-- The XMP metadata FOP writes into the PDF beside its PDF/A identification:
       only properties of the standard schemas, which PDF/A needs no extension schema for. -->
  <xsl:template name="fop1-document-information">
    <xsl:variable name="title">
      <xsl:apply-templates select="/*[1]" mode="title.markup"/>
    </xsl:variable>
    <xsl:variable name="identifier">
      <xsl:call-template name="rurirud.document.identifier"/>
    </xsl:variable>
    <xsl:variable name="author" select="(//articleinfo/corpauthor | //articleinfo/author)[1]"/>
    <fo:declarations>
      <x:xmpmeta xmlns:x="adobe:ns:meta/">
        <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
          <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
            <dc:title><xsl:value-of select="normalize-space($title)"/></dc:title>
            <xsl:if test="$author">
              <dc:creator><xsl:value-of select="normalize-space($author)"/></dc:creator>
            </xsl:if>
            <xsl:if test="normalize-space($identifier) != ''">
              <dc:identifier><xsl:value-of select="normalize-space($identifier)"/></dc:identifier>
            </xsl:if>
            <xsl:if test="$rurirud.dataset != ''">
              <dc:source><xsl:value-of select="$rurirud.dataset"/></dc:source>
            </xsl:if>
          </rdf:Description>
          <xsl:if test="$rurirud.baseline != ''">
            <rdf:Description rdf:about="" xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/">
              <xmpMM:VersionID><xsl:value-of select="$rurirud.baseline"/></xmpMM:VersionID>
            </rdf:Description>
          </xsl:if>
          <rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">
            <xmp:CreatorTool>Rurirud with the DocBook XSL Stylesheets and Apache FOP</xmp:CreatorTool>
          </rdf:Description>
        </rdf:RDF>
      </x:xmpmeta>
    </fo:declarations>
  </xsl:template>

</xsl:stylesheet>
