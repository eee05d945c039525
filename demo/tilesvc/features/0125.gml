<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:46:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.8804,41.9928 -106.8991,42.0934 -106.9451,42.1883 -106.8688,42.3687 -107.1066,42.3487 -107.1806,42.4753 -107.3405,42.4756 -107.4832,42.4163 -107.6423,42.4841 -107.8134,42.4754 -107.9564,42.4047 -108.0204,42.2808 -108.1237,42.1811 -108.0034,42.0424 -108.1336,41.9314 -108.0779,41.8173 -107.9597,41.7355 -107.8959,41.6301 -107.7581,41.5837 -107.6208,41.5568 -107.4945,41.4204 -107.3366,41.4930 -107.1690,41.4897 -107.1233,41.6541 -106.8994,41.6366 -106.7736,41.7310 -106.8865,41.8898 -106.8804,41.9928</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:32:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.0559,41.8676 -97.2095,42.3375 -97.6467,42.8232 -98.4419,42.7948 -99.0120,42.4051 -99.1349,41.8676 -99.1783,41.2372 -98.4453,40.9325 -97.7333,41.1171 -96.9830,41.2711 -97.0559,41.8676</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.8596,40.0597 -106.5284,40.2466 -106.7997,40.3663 -106.8643,40.5190 -106.9034,40.7085 -107.1114,40.7902 -107.2352,40.9764 -107.5530,40.8047 -107.7279,40.8958 -107.9254,40.8633 -108.1417,40.9062 -108.3067,40.7983 -108.5025,40.7461 -108.5997,40.6004 -108.7308,40.4894 -109.0271,40.4168 -109.0256,40.2318 -108.9323,40.0597 -108.9013,39.9054 -108.8972,39.7412 -108.7911,39.6012 -108.6073,39.5136 -108.6174,39.2562 -108.2992,39.3326 -108.1097,39.2997 -107.9294,39.2226 -107.7303,39.2441 -107.5103,39.1991 -107.3738,39.3571 -107.1725,39.3913 -107.0245,39.4958 -106.7609,39.5511 -106.9281,39.7913 -106.7163,39.8997 -106.8596,40.0597</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:54:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.5193,45.2363 -106.6018,45.4167 -106.7241,45.5779 -106.9821,45.5817 -107.1681,45.6537 -107.3993,45.6655 -107.5533,45.5326 -107.7099,45.4089 -107.8463,45.2363 -107.6241,45.0910 -107.5686,44.9282 -107.3741,44.8538 -107.1681,44.7715 -106.9151,44.7664 -106.7497,44.9144 -106.6494,45.0710 -106.5193,45.2363</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:00:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-101.9264,42.9776 -101.8822,43.1040 -101.8394,43.2497 -101.9783,43.3482 -101.9537,43.5284 -102.0812,43.6413 -102.3417,43.6009 -102.5073,43.6158 -102.6086,43.8058 -102.7961,43.7842 -102.9803,43.8159 -103.1401,43.7297 -103.2590,43.6157 -103.4109,43.5706 -103.7090,43.6177 -103.6902,43.4192 -103.6516,43.2595 -103.9216,43.1941 -103.8625,43.0445 -103.9692,42.9037 -103.9135,42.7627 -103.7162,42.6731 -103.7379,42.5111 -103.7425,42.3127 -103.5031,42.2886 -103.4058,42.1154 -103.1711,42.1477 -102.9780,42.1524 -102.7976,42.1981 -102.6135,42.1666 -102.4861,42.2987 -102.1937,42.1693 -102.0235,42.2633 -101.9059,42.3969 -101.9363,42.5889 -101.8472,42.7075 -101.7874,42.8386 -101.9264,42.9776</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:19:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.6264,46.4565 -99.7296,46.5939 -99.7874,46.7238 -99.9835,46.7935 -99.9151,46.9904 -100.0669,47.0756 -100.2946,47.0529 -100.4724,47.0267 -100.5934,47.1055 -100.7422,47.1833 -100.8935,47.1166 -101.1073,47.2282 -101.2870,47.1824 -101.3439,47.0081 -101.5370,46.9696 -101.5625,46.8208 -101.5885,46.6935 -101.6421,46.5786 -101.8652,46.4565 -101.6872,46.3283 -101.4875,46.2479 -101.5382,46.1030 -101.5300,45.9480 -101.2734,45.9696 -101.2713,45.7516 -101.0249,45.8591 -100.8836,45.8396 -100.7422,45.7972 -100.6034,45.8512 -100.3777,45.6862 -100.2731,45.8315 -100.2298,45.9868 -100.1102,46.0486 -99.8659,46.0673 -99.7767,46.1862 -99.8648,46.3375 -99.6264,46.4565</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:40:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-101.6765,46.3035 -101.6727,46.4084 -101.7096,46.5139 -101.8687,46.5428 -101.9040,46.6824 -102.0459,46.7231 -102.1899,46.6471 -102.3605,46.7391 -102.4500,46.6203 -102.5170,46.5274 -102.6726,46.4750 -102.7537,46.3663 -102.6767,46.2488 -102.6104,46.1528 -102.4993,46.0907 -102.5018,45.9302 -102.3019,45.9948 -102.1895,45.9638 -102.0458,45.8832 -101.9190,45.9467 -101.8335,46.0352 -101.6888,46.0834 -101.6377,46.1911 -101.6765,46.3035</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-104.9765,41.0717 -105.0464,41.2543 -105.2606,41.3381 -105.5007,41.3735 -105.7758,41.2967 -105.7789,41.0717 -105.6711,40.9052 -105.5238,40.7151 -105.2315,40.7363 -105.0415,40.8863 -104.9765,41.0717</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:21:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.6766,45.7900 -98.6522,45.9038 -98.7111,46.0127 -98.8442,46.0712 -98.9813,46.0992 -99.1140,46.0772 -99.2734,46.1238 -99.3956,46.0512 -99.4167,45.9289 -99.4858,45.8417 -99.4891,45.7379 -99.3955,45.6599 -99.3923,45.5316 -99.2521,45.4936 -99.1140,45.5032 -98.9809,45.4797 -98.8343,45.4971 -98.7375,45.5831 -98.6693,45.6807 -98.6766,45.7900</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:16:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.6621,41.8581 -106.6168,42.1364 -106.9519,42.2596 -107.2035,42.4129 -107.5282,42.3977 -107.8921,42.3636 -108.0039,42.0937 -108.1680,41.8581 -108.1312,41.5754 -107.8169,41.4252 -107.5668,41.1885 -107.1686,41.1860 -106.8622,41.3701 -106.5870,41.5688 -106.6621,41.8581</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:22:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.8791,46.4436 -99.9383,46.6809 -100.0909,46.8950 -100.3065,47.1049 -100.6665,47.0092 -100.9400,46.9989 -101.2492,46.9679 -101.4960,46.8063 -101.6391,46.5737 -101.5670,46.3240 -101.5962,46.0333 -101.2306,45.9384 -100.9460,45.8722 -100.6391,45.6512 -100.2759,45.7351 -99.9878,45.9200 -99.8996,46.1948 -99.8791,46.4436</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:39:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.7136,44.6595 -105.7123,44.7264 -105.7713,44.7774 -105.8171,44.8285 -105.8356,44.9275 -105.9348,44.9519 -106.0367,44.9233 -106.1409,44.9588 -106.1979,44.8743 -106.2670,44.8367 -106.3317,44.7906 -106.4370,44.7421 -106.4344,44.6595 -106.3344,44.5982 -106.3575,44.5171 -106.3348,44.4302 -106.2418,44.3862 -106.1168,44.4296 -106.0367,44.4164 -105.9294,44.3515 -105.8323,44.3872 -105.7941,44.4730 -105.7497,44.5321 -105.6974,44.5896 -105.7136,44.6595</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:50:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-102.7223,41.0091 -102.8047,41.1243 -102.8404,41.2374 -102.9937,41.2998 -103.0323,41.4121 -103.0404,41.5938 -103.2904,41.4998 -103.4002,41.5846 -103.5440,41.6168 -103.6925,41.6021 -103.8348,41.5717 -104.0034,41.5710 -104.1227,41.4894 -104.1825,41.3726 -104.4337,41.3470 -104.4393,41.2028 -104.4777,41.0750 -104.2825,40.9577 -104.5058,40.8004 -104.3573,40.7015 -104.1489,40.6660 -104.0520,40.5916 -104.0168,40.4294 -103.8698,40.3688 -103.6825,40.4698 -103.5399,40.3343 -103.3600,40.3062 -103.2793,40.4998 -103.1124,40.5022 -103.0601,40.6266 -102.8574,40.6511 -102.6865,40.7334 -102.8476,40.9003 -102.7223,41.0091</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:52:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-104.5283,46.2502 -104.6547,46.5521 -104.9320,46.8725 -105.4172,46.7766 -105.9118,46.6509 -106.0806,46.2502 -105.8357,45.8921 -105.4476,45.6520 -104.9537,45.6793 -104.6307,45.9349 -104.5283,46.2502</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:54:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.1806,44.2091 -105.1245,44.5594 -105.2850,44.9459 -105.8007,45.0300 -106.2473,44.9402 -106.7519,45.0145 -107.1535,44.7714 -107.3959,44.4132 -107.1709,44.0417 -107.1528,43.6472 -106.6542,43.5339 -106.2751,43.2744 -105.8541,43.5146 -105.2963,43.4819 -105.0142,43.8210 -105.1806,44.2091</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:15:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-107.1285,47.7934 -107.1222,48.0095 -107.3489,48.1371 -107.5987,48.1646 -107.8449,48.1738 -107.9974,48.0252 -108.1999,47.8963 -108.1541,47.6992 -107.9817,47.5724 -107.8483,47.4059 -107.6005,47.4338 -107.4084,47.5161 -107.1714,47.5973 -107.1285,47.7934</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:21:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.3123,42.1519 -97.4543,42.2479 -97.4790,42.3434 -97.4813,42.4557 -97.4300,42.6306 -97.6525,42.6244 -97.8159,42.6186 -97.8802,42.7725 -98.0402,42.7323 -98.1762,42.7299 -98.3168,42.7396 -98.4527,42.7103 -98.6085,42.6950 -98.6577,42.5664 -98.8514,42.5481 -98.7780,42.3873 -98.9439,42.3220 -98.8374,42.2000 -98.9955,42.0928 -98.9887,41.9722 -98.9477,41.8535 -98.8071,41.7804 -98.7317,41.6778 -98.6621,41.5463 -98.4645,41.5722 -98.3063,41.5996 -98.1739,41.6120 -98.0396,41.5679 -97.8523,41.4651 -97.6929,41.5093 -97.7074,41.7322 -97.4562,41.6907 -97.4501,41.8337 -97.4589,41.9545 -97.3256,42.0378 -97.3123,42.1519</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:35:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.0603,45.6839 -105.1017,46.1572 -105.7170,46.2296 -106.3158,46.1445 -106.3411,45.6839 -106.3023,45.2336 -105.7170,45.0895 -105.1786,45.2697 -105.0603,45.6839</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:17:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-107.2772,41.1839 -107.2630,41.3161 -107.4084,41.3895 -107.5208,41.4878 -107.6925,41.5010 -107.8249,41.4180 -107.9255,41.3384 -107.9820,41.2383 -107.9788,41.1300 -107.9335,41.0250 -107.8431,40.9254 -107.6881,40.8984 -107.5282,40.8976 -107.3554,40.9330 -107.2884,41.0604 -107.2772,41.1839</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:11:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-100.2614,40.7292 -100.2728,40.8070 -100.2013,40.9117 -100.3609,40.9449 -100.3791,41.0340 -100.4480,41.1018 -100.5367,41.1573 -100.6261,41.2365 -100.7673,41.1152 -100.8789,41.2697 -100.9795,41.1772 -101.0835,41.1457 -101.1480,41.0696 -101.1876,40.9913 -101.3709,40.9945 -101.3745,40.8963 -101.4434,40.8197 -101.4519,40.7292 -101.3611,40.6505 -101.4110,40.5512 -101.3267,40.4849 -101.3303,40.3670 -101.1351,40.4019 -101.0639,40.3428 -100.9700,40.3070 -100.8650,40.3042 -100.7514,40.2113 -100.6256,40.2205 -100.5092,40.2587 -100.4392,40.3476 -100.2941,40.3647 -100.2325,40.4523 -100.2796,40.5700 -100.2414,40.6469 -100.2614,40.7292</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:16:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.8905,45.8618 -106.6581,46.0005 -106.8078,46.1063 -106.8706,46.2218 -107.0409,46.2751 -107.0587,46.4324 -107.2253,46.4693 -107.4012,46.4536 -107.5340,46.5041 -107.6813,46.6297 -107.8329,46.5232 -107.9570,46.4446 -108.0574,46.3629 -108.1620,46.3025 -108.3371,46.2851 -108.5212,46.2348 -108.4556,46.0786 -108.7092,46.0012 -108.5194,45.8618 -108.6233,45.7340 -108.4369,45.6502 -108.5112,45.4932 -108.4097,45.3916 -108.2228,45.3653 -108.1501,45.2371 -108.0290,45.1269 -107.8326,45.2015 -107.6813,45.2673 -107.5343,45.2205 -107.3602,45.1833 -107.2010,45.2219 -107.0974,45.3265 -106.8905,45.3514 -106.9396,45.5324 -106.7153,45.5913 -106.7473,45.7351 -106.8905,45.8618</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-104.7066,41.1600 -104.5896,41.3929 -104.7746,41.5821 -104.6955,41.9164 -104.9791,42.0777 -105.4342,41.9323 -105.6566,42.0791 -105.9344,42.0463 -106.2982,42.2673 -106.4905,41.9904 -106.6862,41.8278 -106.8359,41.6500 -106.9847,41.4729 -107.1550,41.2758 -107.0252,41.0559 -107.0027,40.8421 -106.8141,40.6810 -106.7548,40.4364 -106.4312,40.4087 -106.2044,40.2939 -105.9441,40.1454 -105.6748,40.3205 -105.3302,40.2022 -105.0201,40.2846 -104.8111,40.4783 -104.5505,40.6513 -104.6316,40.9347 -104.7066,41.1600</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Winter Storm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Winter Storm Warning issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:32:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.3515,43.4053 -99.5080,43.7272 -99.6952,44.0230 -99.9808,44.2838 -100.4846,44.1413 -100.8400,44.4556 -101.1443,44.1374 -101.3881,43.9579 -101.8528,43.8741 -101.9926,43.5678 -102.0030,43.2415 -101.7050,42.9981 -101.4983,42.7607 -101.2668,42.4585 -100.8088,42.6445 -100.4177,42.4664 -100.1556,42.7328 -99.7065,42.7944 -99.4885,43.0783 -99.3515,43.4053</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Blizzard</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Blizzard Warning issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:03:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.1983,42.7599 -99.4397,42.9443 -99.5901,43.0893 -99.6884,43.2641 -99.8712,43.4087 -100.1116,43.5346 -100.3896,43.4722 -100.6316,43.3918 -100.8317,43.2705 -100.9007,43.0783 -101.2756,42.9901 -101.0945,42.7599 -101.0621,42.5779 -101.1117,42.3371 -100.7582,42.3144 -100.6627,42.0756 -100.3652,42.1781 -100.1073,41.9621 -99.8437,42.0646 -99.7462,42.3069 -99.5501,42.4107 -99.3447,42.5539 -99.1983,42.7599</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
