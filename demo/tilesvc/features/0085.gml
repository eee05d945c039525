<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ800</UG_CODE><NAME>Gulf of Maine to the Hague Line</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-70.5000,42.5901 -69.8333,42.6210 -69.1667,42.5716 -68.5000,42.5928 -67.8333,42.5858 -67.1667,42.6282 -66.5260,42.6000 -66.5037,43.0000 -66.5225,43.4000 -66.5231,43.8000 -66.5000,44.1974 -67.1667,44.2130 -67.8333,44.2286 -68.5000,44.1874 -69.1667,44.1788 -69.8333,44.1758 -70.4762,44.2000 -70.5050,43.8000 -70.5242,43.4000 -70.5228,43.0000 -70.5000,42.5901</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ805</UG_CODE><NAME>Georges Bank</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-69.8000,40.5844 -69.1667,40.6190 -68.5333,40.5793 -67.9000,40.6135 -67.2667,40.5859 -66.6333,40.6146 -65.9994,40.6000 -65.9708,41.0500 -66.0248,41.5000 -65.9720,41.9500 -66.0000,42.3804 -66.6333,42.3770 -67.2667,42.4040 -67.9000,42.3751 -68.5333,42.3889 -69.1667,42.4016 -69.8253,42.4000 -69.8103,41.9500 -69.8032,41.5000 -69.7816,41.0500 -69.8000,40.5844</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ810</UG_CODE><NAME>South of New England</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-72.5000,39.4276 -71.9167,39.3774 -71.3333,39.4068 -70.7500,39.3839 -70.1667,39.4229 -69.5833,39.3941 -68.9916,39.4000 -69.0256,39.7500 -68.9749,40.1000 -69.0057,40.4500 -69.0000,40.8215 -69.5833,40.7965 -70.1667,40.7943 -70.7500,40.7947 -71.3333,40.7909 -71.9167,40.8096 -72.4853,40.8000 -72.5219,40.4500 -72.4979,40.1000 -72.5259,39.7500 -72.5000,39.4276</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>GMZ011</UG_CODE><NAME>NW Gulf including Stetson Bank</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-96.5000,26.5223 -95.9167,26.5094 -95.3333,26.5169 -94.7500,26.5122 -94.1667,26.5183 -93.5833,26.4707 -93.0234,26.5000 -92.9797,27.0750 -92.9783,27.6500 -93.0213,28.2250 -93.0000,28.7899 -93.5833,28.8137 -94.1667,28.8101 -94.7500,28.7713 -95.3333,28.8251 -95.9167,28.8047 -96.4946,28.8000 -96.4769,28.2250 -96.4824,27.6500 -96.4907,27.0750 -96.5000,26.5223</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
</gml:collection>
