<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:06:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-68.8354,42.2650 -68.9719,42.5400 -68.9778,42.8951 -69.4581,42.9257 -69.7965,42.9523 -70.1754,43.2308 -70.4796,42.9652 -70.7243,42.7622 -70.8383,42.5125 -70.9727,42.2650 -71.1169,41.9394 -70.7198,41.7707 -70.4244,41.6382 -70.1597,41.3675 -69.7420,41.3401 -69.3496,41.4597 -69.0944,41.7101 -68.9678,41.9888 -68.8354,42.2650</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:53:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.4995,42.1194 -63.5404,42.3693 -63.7680,42.5552 -63.8749,42.7988 -64.0877,43.0280 -64.4803,42.9318 -64.7735,42.9489 -65.0849,42.9532 -65.5228,43.0164 -65.6629,42.7222 -65.7263,42.4624 -65.8283,42.2388 -65.7303,42.0105 -66.0258,41.6763 -65.7416,41.4674 -65.4197,41.3348 -65.1196,41.2106 -64.7744,41.2799 -64.4350,41.1394 -64.1655,41.3264 -63.9711,41.5193 -63.6051,41.6074 -63.6729,41.8981 -63.4995,42.1194</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.5740,42.5097 -63.6247,42.5848 -63.6605,42.6546 -63.6505,42.7501 -63.6527,42.8713 -63.8414,42.8282 -63.8976,42.9290 -64.0124,42.9473 -64.1317,42.9981 -64.2565,42.9760 -64.3569,42.9133 -64.5019,42.9096 -64.5837,42.8294 -64.5136,42.6865 -64.7035,42.6555 -64.5998,42.5488 -64.6154,42.4693 -64.5737,42.3953 -64.6037,42.2944 -64.5800,42.1924 -64.5052,42.1066 -64.3827,42.0656 -64.2378,42.0988 -64.1254,42.1175 -64.0164,42.0923 -63.9021,42.0997 -63.7603,42.0911 -63.7748,42.2470 -63.6167,42.2512 -63.6264,42.3535 -63.5617,42.4247 -63.5740,42.5097</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:35:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.1533,43.6222 -63.2927,43.7765 -63.4880,43.8861 -63.4314,44.0660 -63.4803,44.2356 -63.7234,44.2705 -63.9097,44.3162 -63.9974,44.5377 -64.2454,44.4302 -64.4306,44.4135 -64.6195,44.4464 -64.8280,44.4621 -64.9558,44.3220 -65.2424,44.3664 -65.4460,44.2776 -65.4758,44.0864 -65.6728,43.9700 -65.6892,43.7929 -65.6577,43.6222 -65.4539,43.4834 -65.5095,43.3201 -65.5604,43.1205 -65.4459,42.9669 -65.1016,43.0070 -65.0838,42.7520 -64.7938,42.8545 -64.6708,42.5741 -64.4306,42.7015 -64.2319,42.7552 -64.0370,42.7903 -63.9292,42.9541 -63.6698,42.9247 -63.5172,43.0326 -63.4816,43.2007 -63.3293,43.3139 -63.4149,43.4844 -63.1533,43.6222</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:50:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.1793,42.7157 -70.9569,43.0088 -71.2277,43.2154 -71.5820,43.2693 -71.8671,43.3242 -72.2129,43.4523 -72.4570,43.2419 -72.8109,43.1303 -72.9826,42.8656 -72.9531,42.5701 -72.6018,42.4007 -72.5351,42.1099 -72.2006,42.0122 -71.8434,41.9106 -71.5314,42.0838 -71.2948,42.2630 -71.1651,42.4846 -71.1793,42.7157</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:48:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-65.4652,40.2811 -65.4755,40.6055 -65.8945,40.6459 -66.2590,40.6553 -66.6104,40.4581 -66.5887,40.1101 -66.3187,39.8273 -65.8764,39.8373 -65.5750,40.0209 -65.4652,40.2811</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:19:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-73.2986,45.2887 -73.3964,45.3984 -73.3402,45.5607 -73.5021,45.6329 -73.6742,45.6506 -73.8175,45.7138 -73.9892,45.7280 -74.1212,45.6382 -74.2043,45.5353 -74.3730,45.4792 -74.4099,45.3526 -74.4750,45.2173 -74.2894,45.1292 -74.2882,44.9823 -74.0920,44.9782 -73.9748,44.8980 -73.8212,44.9022 -73.6855,44.9488 -73.4777,44.9210 -73.3314,45.0121 -73.3714,45.1730 -73.2986,45.2887</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:44:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.6825,43.2333 -63.6794,43.4582 -63.6238,43.7671 -64.0538,43.7894 -64.2737,43.9561 -64.5790,43.9412 -64.9464,44.1033 -65.1967,43.8874 -65.3543,43.6666 -65.5358,43.4725 -65.5807,43.2333 -65.5551,42.9893 -65.4080,42.7700 -65.2992,42.4708 -64.9411,42.3760 -64.5790,42.3239 -64.2757,42.5153 -63.8787,42.4919 -63.6573,42.7182 -63.4883,42.9607 -63.6825,43.2333</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:46:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-66.9354,41.1783 -67.0888,41.4317 -67.3634,41.5915 -67.4032,41.9190 -67.8217,41.8437 -68.1028,41.8978 -68.4486,41.9968 -68.7451,41.8583 -69.1328,41.7539 -69.2019,41.4530 -69.1289,41.1783 -69.2962,40.8800 -69.1065,40.6173 -68.7793,40.4620 -68.4634,40.3246 -68.1028,40.4226 -67.7772,40.4075 -67.4654,40.5034 -67.1801,40.6626 -67.0902,40.9252 -66.9354,41.1783</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-68.4605,38.4609 -68.4851,38.5749 -68.6435,38.6510 -68.5397,38.8111 -68.7833,38.8093 -68.8419,38.9044 -68.8512,39.1050 -69.0675,39.0154 -69.1733,39.1902 -69.3332,39.0012 -69.4610,38.9979 -69.5724,38.9482 -69.7972,39.0383 -69.9240,38.9616 -70.0707,38.8907 -69.9908,38.7162 -70.2197,38.6558 -70.2212,38.5246 -70.0750,38.4074 -70.0204,38.3084 -70.1612,38.1425 -69.9073,38.1225 -69.8510,38.0190 -69.8301,37.8451 -69.6698,37.7985 -69.4807,37.8575 -69.3328,37.9281 -69.1779,37.7581 -69.0566,37.8807 -68.8883,37.8700 -68.7196,37.8994 -68.6577,38.0281 -68.7186,38.1929 -68.5604,38.2469 -68.5823,38.3605 -68.4605,38.4609</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:53:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-72.4824,42.2315 -72.4396,42.3495 -72.5447,42.4360 -72.6561,42.5025 -72.7700,42.5846 -72.9255,42.5961 -73.0704,42.5545 -73.2541,42.5389 -73.3666,42.4315 -73.2820,42.2823 -73.2940,42.1792 -73.2654,42.0737 -73.2362,41.9391 -73.0620,41.9233 -72.9249,41.8729 -72.7686,41.8741 -72.5803,41.8713 -72.4364,41.9622 -72.3839,42.0989 -72.4824,42.2315</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:22:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.2474,37.6864 -71.1886,37.8387 -71.3054,37.9702 -71.4994,38.0240 -71.6888,37.9872 -71.8941,37.9706 -71.9396,37.8124 -71.9612,37.6864 -71.9733,37.5480 -71.8706,37.4250 -71.6977,37.3557 -71.5153,37.4024 -71.3194,37.4163 -71.2049,37.5402 -71.2474,37.6864</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-64.9226,43.5188 -64.8775,43.6058 -64.8834,43.6977 -65.0256,43.7358 -64.9990,43.8602 -65.0943,43.9187 -65.1809,43.9965 -65.3023,44.0331 -65.4378,43.9503 -65.5628,44.0446 -65.6577,43.9481 -65.7395,43.8852 -65.8982,43.9037 -65.9057,43.7856 -66.0087,43.7346 -66.0600,43.6533 -66.0960,43.5651 -66.0223,43.4778 -66.1392,43.3664 -66.0396,43.2907 -65.8708,43.2730 -65.8048,43.2167 -65.7901,43.0850 -65.6578,43.0891 -65.5432,43.0978 -65.4311,42.9792 -65.3339,43.1044 -65.1771,43.0345 -65.0961,43.1207 -65.0698,43.2292 -64.9858,43.2821 -65.0029,43.3766 -64.8372,43.4258 -64.9226,43.5188</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:55:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-71.7173,37.6258 -71.8468,38.2887 -72.6405,38.6436 -73.3748,38.2933 -73.9357,37.9231 -73.9814,37.3157 -73.5394,36.7390 -72.6468,36.6356 -71.8347,36.9551 -71.7173,37.6258</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:29:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-64.4088,43.6347 -64.5511,44.0301 -65.0042,44.2213 -65.4101,44.3980 -65.9094,44.4030 -66.1618,44.0648 -66.5821,43.8340 -66.4541,43.4596 -66.3028,43.1085 -65.8776,42.9308 -65.4042,42.8339 -65.0147,43.0598 -64.6533,43.2805 -64.4088,43.6347</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.3100,44.0804 -63.5592,44.2230 -63.2734,44.4519 -63.5971,44.5286 -63.7421,44.6382 -63.7725,44.8388 -64.0398,44.8304 -64.2022,44.9187 -64.3620,45.0730 -64.5919,44.9544 -64.8246,45.1882 -64.9523,44.8644 -65.1788,44.9023 -65.2717,44.7373 -65.6881,44.8530 -65.8345,44.7014 -65.6789,44.4416 -65.9536,44.3435 -65.9837,44.1684 -65.6902,44.0117 -65.9457,43.8189 -65.7276,43.7023 -65.6918,43.5336 -65.6728,43.3191 -65.3295,43.3634 -65.1249,43.3408 -65.0316,43.0972 -64.7847,43.2118 -64.5934,43.2348 -64.3832,43.1634 -64.1246,43.0936 -63.9536,43.2227 -63.7227,43.2785 -63.7359,43.5188 -63.4329,43.5616 -63.3284,43.7239 -63.2949,43.9030 -63.3100,44.0804</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:16:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.6709,43.2940 -63.8068,43.4500 -63.9091,43.6258 -64.1581,43.7167 -64.3740,43.5818 -64.5151,43.4526 -64.6623,43.2940 -64.6509,43.0752 -64.4394,42.9192 -64.1581,42.9798 -63.8967,42.9458 -63.7941,43.1324 -63.6709,43.2940</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:58:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-72.0916,42.1949 -72.2766,42.4051 -72.4875,42.5860 -72.7970,42.5365 -73.0866,42.4374 -73.1053,42.1949 -73.0569,41.9690 -72.8386,41.7549 -72.4715,41.7658 -72.2876,41.9908 -72.0916,42.1949</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:24:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-67.1390,45.0270 -67.0156,45.1983 -66.9648,45.3985 -67.2457,45.4845 -67.1761,45.7569 -67.3879,45.8732 -67.6258,45.9458 -67.8573,46.0226 -68.1124,45.9775 -68.3513,45.9902 -68.5211,45.8043 -68.8343,45.9103 -68.8366,45.6176 -68.9701,45.5102 -69.1610,45.4194 -69.3865,45.3014 -69.1741,45.1006 -69.4091,44.9360 -69.4713,44.7333 -69.2235,44.6097 -69.0206,44.5132 -68.9888,44.3012 -68.6714,44.3606 -68.4987,44.2993 -68.3662,43.9840 -68.1107,44.0483 -67.8929,44.1441 -67.6992,44.2318 -67.5774,44.3854 -67.2756,44.3700 -67.1484,44.5213 -67.2737,44.7505 -67.1223,44.8714 -67.1390,45.0270</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:08:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-64.0871,41.2807 -64.2294,41.7733 -64.8424,41.9357 -65.5634,42.0413 -65.9674,41.5537 -65.7684,41.0635 -65.5395,40.5521 -64.7980,40.4318 -64.1502,40.7370 -64.0871,41.2807</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Small Craft</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Small Craft Advisory issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:54:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-64.5817,43.3535 -64.5319,43.4390 -64.7135,43.4825 -64.6475,43.5830 -64.7475,43.6242 -64.8464,43.6494 -64.8955,43.7106 -64.9358,43.8074 -65.0331,43.8388 -65.1518,43.7591 -65.2409,43.8311 -65.3268,43.7714 -65.3959,43.7187 -65.5323,43.7752 -65.6067,43.7218 -65.6710,43.6637 -65.6376,43.5587 -65.6793,43.5054 -65.8388,43.4716 -65.8380,43.3922 -65.7797,43.3185 -65.8488,43.2335 -65.8274,43.1531 -65.7643,43.0867 -65.6399,43.0645 -65.6423,42.9517 -65.5139,42.9564 -65.4338,42.9115 -65.3501,42.8476 -65.2417,42.8597 -65.1366,42.8513 -65.0348,42.8726 -64.9586,42.9365 -64.8345,42.9286 -64.7624,42.9904 -64.7419,43.0796 -64.6134,43.1103 -64.7084,43.2232 -64.6030,43.2769 -64.5817,43.3535</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:58:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-67.2149,41.6003 -67.3031,41.6749 -67.2106,41.7941 -67.2981,41.8676 -67.4206,41.9017 -67.5379,41.9113 -67.6354,41.9359 -67.7389,41.9507 -67.8391,41.9260 -67.9845,41.9629 -68.0195,41.8507 -68.1828,41.8383 -68.1522,41.7234 -68.2684,41.6503 -68.1942,41.5569 -68.2572,41.4477 -68.1948,41.3562 -68.0861,41.2955 -67.9783,41.2459 -67.8706,41.1935 -67.7370,41.2741 -67.6282,41.2333 -67.5204,41.2581 -67.4190,41.2971 -67.2865,41.3254 -67.3299,41.4525 -67.2779,41.5211 -67.2149,41.6003</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:37:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-73.8055,44.9265 -74.0153,45.0927 -74.0647,45.2560 -74.0921,45.4384 -74.0851,45.6797 -74.3630,45.7394 -74.5682,45.8379 -74.8459,45.7784 -75.0308,45.9200 -75.2654,45.9481 -75.4988,45.9140 -75.7811,45.9619 -75.9238,45.7633 -76.2442,45.7620 -76.3360,45.5582 -76.4724,45.3957 -76.4851,45.1981 -76.2761,45.0006 -76.4501,44.8404 -76.3464,44.6844 -76.4051,44.4823 -76.4031,44.2574 -76.2456,44.0899 -75.9087,44.1073 -75.6738,44.0842 -75.4570,44.0798 -75.2726,43.7819 -75.0268,43.9101 -74.7648,43.8825 -74.5325,43.9641 -74.3440,44.0953 -74.1536,44.2194 -73.8997,44.3263 -74.0067,44.5804 -73.9089,44.7455 -73.8055,44.9265</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Gale</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Gale Warning issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:01:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-63.5743,45.3245 -63.5552,45.4469 -63.6600,45.5397 -63.7573,45.6291 -63.8784,45.7188 -64.0449,45.7186 -64.1828,45.6511 -64.3125,45.6078 -64.3869,45.5157 -64.5513,45.4511 -64.5883,45.3245 -64.5289,45.2036 -64.3898,45.1317 -64.3565,44.9946 -64.1971,44.9641 -64.0449,45.0215 -63.8929,44.9648 -63.7653,45.0285 -63.6486,45.1031 -63.5732,45.2066 -63.5743,45.3245</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
