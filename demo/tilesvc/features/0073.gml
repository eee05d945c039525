<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ230</UG_CODE><NAME>Boston Harbor</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.0500,42.2270 -70.9667,42.2260 -70.8833,42.2195 -70.8000,42.1972 -70.7167,42.1859 -70.6333,42.1710 -70.5639,42.2000 -70.5529,42.2875 -70.5587,42.3750 -70.5418,42.4625 -70.5500,42.5205 -70.6333,42.5717 -70.7167,42.5330 -70.8000,42.5466 -70.8833,42.5521 -70.9667,42.5614 -71.0537,42.5500 -71.0669,42.4625 -71.0353,42.3750 -71.0472,42.2875 -71.0500,42.2270</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ231</UG_CODE><NAME>Cape Cod Bay</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-70.6000,41.7250 -70.5000,41.7379 -70.4000,41.7317 -70.3000,41.7605 -70.2000,41.7554 -70.1000,41.7418 -70.0096,41.7500 -70.0268,41.8375 -70.0156,41.9250 -70.0229,42.0125 -70.0000,42.0991 -70.1000,42.0773 -70.2000,42.0956 -70.3000,42.1122 -70.4000,42.0839 -70.5000,42.1122 -70.5745,42.1000 -70.5728,42.0125 -70.5798,41.9250 -70.6178,41.8375 -70.6000,41.7250</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ232</UG_CODE><NAME>Nantucket Sound</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-70.5000,41.2964 -70.4000,41.2728 -70.3000,41.2771 -70.2000,41.2842 -70.1000,41.3030 -70.0000,41.2756 -69.9113,41.3000 -69.8955,41.3875 -69.8948,41.4750 -69.9089,41.5625 -69.9000,41.6423 -70.0000,41.6460 -70.1000,41.6372 -70.2000,41.6657 -70.3000,41.6703 -70.4000,41.6727 -70.4819,41.6500 -70.4823,41.5625 -70.5059,41.4750 -70.5101,41.3875 -70.5000,41.2964</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ235</UG_CODE><NAME>Rhode Island Sound</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.6000,40.9880 -71.4833,40.9855 -71.3667,41.0111 -71.2500,41.0151 -71.1333,40.9965 -71.0167,41.0282 -70.9001,41.0000 -70.8965,41.1000 -70.8901,41.2000 -70.9267,41.3000 -70.9000,41.4132 -71.0167,41.4019 -71.1333,41.4114 -71.2500,41.3878 -71.3667,41.4168 -71.4833,41.3736 -71.5782,41.4000 -71.6285,41.3000 -71.5808,41.2000 -71.5805,41.1000 -71.6000,40.9880</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ350</UG_CODE><NAME>Moriches Inlet to Montauk Point</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-72.8000,40.4573 -72.6417,40.4516 -72.4833,40.4209 -72.3250,40.4567 -72.1667,40.4775 -72.0083,40.4763 -71.8515,40.4500 -71.8525,40.5500 -71.8273,40.6500 -71.8613,40.7500 -71.8500,40.8492 -72.0083,40.8404 -72.1667,40.8446 -72.3250,40.8762 -72.4833,40.8435 -72.6417,40.8514 -72.7807,40.8500 -72.8074,40.7500 -72.8056,40.6500 -72.7928,40.5500 -72.8000,40.4573</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>ANZ355</UG_CODE><NAME>Sandy Hook to Manasquan Inlet</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-74.0500,40.0402 -73.9667,40.0587 -73.8833,40.0205 -73.8000,40.0769 -73.7167,40.0377 -73.6333,40.0490 -73.5272,40.0500 -73.5286,40.1500 -73.5701,40.2500 -73.5420,40.3500 -73.5500,40.4503 -73.6333,40.4331 -73.7167,40.4667 -73.8000,40.4386 -73.8833,40.4343 -73.9667,40.4573 -74.0393,40.4500 -74.0385,40.3500 -74.0477,40.2500 -74.0462,40.1500 -74.0500,40.0402</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>GMZ530</UG_CODE><NAME>Lake Pontchartrain</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-90.4000,30.0205 -90.2833,29.9819 -90.1667,29.9987 -90.0500,30.0253 -89.9333,29.9813 -89.8167,29.9956 -89.7055,30.0000 -89.6815,30.0875 -89.6749,30.1750 -89.7266,30.2625 -89.7000,30.3777 -89.8167,30.3715 -89.9333,30.3253 -90.0500,30.3610 -90.1667,30.3613 -90.2833,30.3541 -90.3793,30.3500 -90.4278,30.2625 -90.3831,30.1750 -90.4010,30.0875 -90.4000,30.0205</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>GMZ375</UG_CODE><NAME>Galveston Bay</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-95.1000,29.3145 -95.0167,29.3291 -94.9333,29.3195 -94.8500,29.3274 -94.7667,29.3084 -94.6833,29.2752 -94.6001,29.3000 -94.6240,29.4125 -94.5958,29.5250 -94.5898,29.6375 -94.6000,29.7291 -94.6833,29.7513 -94.7667,29.7513 -94.8500,29.7662 -94.9333,29.7201 -95.0167,29.7214 -95.0867,29.7500 -95.0897,29.6375 -95.1002,29.5250 -95.1113,29.4125 -95.1000,29.3145</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
  <gml:featureMember>
    <MARINEZONE>
      <UG_CODE>PZZ530</UG_CODE><NAME>San Francisco Bay</NAME>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-122.5500,37.4272 -122.4750,37.4395 -122.4000,37.4238 -122.3250,37.4576 -122.2500,37.4799 -122.1750,37.4536 -122.0820,37.4500 -122.0974,37.5875 -122.0890,37.7250 -122.0896,37.8625 -122.1000,38.0069 -122.1750,38.0297 -122.2500,38.0276 -122.3250,37.9852 -122.4000,38.0216 -122.4750,38.0148 -122.5740,38.0000 -122.5391,37.8625 -122.5494,37.7250 -122.5685,37.5875 -122.5500,37.4272</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </MARINEZONE>
  </gml:featureMember>
</gml:collection>
