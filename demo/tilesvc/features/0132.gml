<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Turbulence Airmet</REPORT_TYPE>
      <SUB_TYPE>TURB-HI</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>TURBULENCE TURB-HI conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-87.588,37.000 -88.212,38.000 -89.600,38.513 -91.399,38.616 -92.769,37.672 -92.391,36.420 -91.143,35.680 -89.592,35.458 -87.757,35.745</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Turbulence Airmet</REPORT_TYPE>
      <SUB_TYPE>TURB-LO</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>TURBULENCE TURB-LO conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.614,43.000 -105.952,44.146 -107.525,44.798 -109.322,44.526 -110.259,43.548 -110.221,42.461 -109.423,41.357 -107.591,41.453 -105.935,41.845</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Turbulence Airmet</REPORT_TYPE>
      <SUB_TYPE>LLWS</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>TURBULENCE LLWS conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-95.258,31.000 -95.743,32.263 -97.531,32.772 -99.132,32.307 -100.179,31.529 -100.339,30.432 -99.237,29.572 -97.582,29.421 -95.949,29.853</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Icing Airmet</REPORT_TYPE>
      <SUB_TYPE>ICE</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>ICING ICE conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.367,42.500 -84.127,43.548 -85.538,44.248 -87.181,43.863 -88.232,43.042 -88.242,41.956 -87.374,40.913 -85.497,40.597 -83.730,41.230</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Icing Airmet</REPORT_TYPE>
      <SUB_TYPE>FZLVL</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>ICING FZLVL conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-91.568,44.000 -91.703,45.285 -93.554,45.686 -95.136,45.311 -96.623,44.637 -96.623,43.364 -95.223,42.588 -93.552,42.307 -91.934,42.844</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Visibility Airmet</REPORT_TYPE>
      <SUB_TYPE>IFR</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>VISIBILITY IFR conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-75.080,40.500 -76.165,41.527 -77.584,42.073 -79.343,42.051 -80.391,41.080 -80.746,39.834 -79.323,38.972 -77.539,38.756 -75.986,39.373</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Visibility Airmet</REPORT_TYPE>
      <SUB_TYPE>MTN OBSCN</SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>VISIBILITY MTN OBSCN conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-79.697,36.500 -80.214,37.499 -81.556,38.181 -83.141,37.818 -84.246,37.045 -84.183,35.970 -83.480,34.792 -81.554,34.814 -79.990,35.376</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
  <gml:featureMember>
    <HAZARD>
      <REPORT_TYPE>Icing Airmet</REPORT_TYPE>
      <SUB_TYPE></SUB_TYPE>
      <START_TIME>2014-05-20 15:00Z</START_TIME>
      <END_TIME>2014-05-20 21:00Z</END_TIME>
      <TEXT>ICING  conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.062,44.000 -71.835,45.211 -73.575,45.609 -75.360,45.570 -76.514,44.610 -76.202,43.466 -75.458,42.316 -73.541,42.265 -72.144,42.962</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </HAZARD>
  </gml:featureMember>
</gml:collection>
