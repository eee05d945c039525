<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:52:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-100.5048,39.3688 -100.5707,39.4876 -100.8357,39.5431 -100.6695,39.7128 -100.8938,39.7292 -100.9873,39.7937 -101.1083,39.8249 -101.1021,40.0590 -101.2728,40.0458 -101.4165,40.1043 -101.5563,39.9320 -101.6944,39.9724 -101.8706,40.0263 -102.0067,39.9705 -102.1192,39.8899 -102.2118,39.7976 -102.3054,39.7059 -102.2575,39.5700 -102.2862,39.4703 -102.2352,39.3688 -102.3940,39.2535 -102.2232,39.1767 -102.2689,39.0470 -102.1439,38.9808 -102.1405,38.8300 -101.9339,38.8528 -101.8146,38.8096 -101.7321,38.6508 -101.5675,38.7021 -101.4262,38.7239 -101.2997,38.7735 -101.1423,38.7491 -100.9794,38.7610 -100.9538,38.9161 -100.7202,38.9045 -100.7223,39.0469 -100.7581,39.1741 -100.5593,39.2487 -100.5048,39.3688</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:19:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.6970,35.2788 -99.5990,35.3581 -99.7468,35.3992 -99.6743,35.5057 -99.8305,35.5034 -99.8076,35.6284 -99.9052,35.6582 -100.0143,35.6479 -100.0969,35.7270 -100.1904,35.6074 -100.2919,35.6601 -100.3609,35.6032 -100.4816,35.6157 -100.4681,35.5012 -100.6384,35.5110 -100.7174,35.4476 -100.6065,35.3443 -100.6362,35.2788 -100.6872,35.2016 -100.5496,35.1599 -100.5972,35.0662 -100.4954,35.0371 -100.4916,34.9316 -100.3746,34.9331 -100.3069,34.8568 -100.2018,34.8556 -100.0969,34.8308 -99.9952,34.8581 -99.9507,34.9696 -99.8670,34.9896 -99.8257,35.0507 -99.7596,35.0924 -99.7507,35.1595 -99.6912,35.2127 -99.6970,35.2788</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:41:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-100.6240,35.6174 -100.6185,35.7011 -100.6736,35.7750 -100.6664,35.8688 -100.6600,35.9827 -100.6686,36.1201 -100.8525,36.1091 -100.9378,36.2001 -101.0747,36.2109 -101.1979,36.2876 -101.3279,36.1542 -101.4842,36.2679 -101.5631,36.1313 -101.7283,36.1569 -101.7032,35.9794 -101.9696,36.0362 -101.8800,35.8713 -101.9946,35.8088 -102.0362,35.7158 -101.9035,35.6174 -101.9741,35.5271 -101.9553,35.4365 -101.9528,35.3332 -101.8629,35.2625 -101.7104,35.2495 -101.6740,35.1419 -101.6284,34.9892 -101.4265,35.1424 -101.3231,35.1253 -101.2153,35.1083 -101.0693,35.0075 -100.9925,35.1307 -100.7924,35.0550 -100.6836,35.1273 -100.6892,35.2697 -100.5856,35.3325 -100.5335,35.4229 -100.3841,35.5037 -100.6240,35.6174</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:39:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-96.1230,39.8883 -96.0436,40.1225 -96.2801,40.2859 -96.5159,40.3942 -96.6170,40.6502 -96.9507,40.5528 -97.1924,40.5881 -97.4971,40.6823 -97.7930,40.6106 -98.0483,40.4628 -97.9841,40.1736 -98.1366,39.9947 -98.1625,39.7791 -98.0026,39.5968 -97.9892,39.3507 -97.6611,39.3097 -97.5088,39.0687 -97.2049,39.0487 -96.8845,38.9788 -96.6919,39.2375 -96.5153,39.3818 -96.3712,39.5333 -96.1958,39.6869 -96.1230,39.8883</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:52:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.0456,35.4206 -97.0719,35.5694 -96.9060,35.7925 -97.1748,35.8745 -97.2502,36.0552 -97.4549,36.1403 -97.6771,36.1794 -97.8950,36.2157 -98.1006,36.1227 -98.2736,36.0434 -98.4693,36.0086 -98.6974,35.9644 -98.8486,35.8360 -98.8465,35.6527 -98.8177,35.4931 -99.0183,35.3313 -98.8418,35.1897 -98.7775,35.0380 -98.7158,34.8633 -98.5148,34.7809 -98.3384,34.6726 -98.1122,34.6644 -97.8996,34.6913 -97.7012,34.7284 -97.4894,34.7509 -97.1885,34.7301 -97.0418,34.8889 -97.1280,35.1277 -96.9039,35.2433 -97.0456,35.4206</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:49:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.8933,35.6758 -98.9068,35.7760 -99.0630,35.8389 -99.0835,35.9254 -99.1645,35.9863 -99.1894,36.0940 -99.2342,36.2240 -99.3618,36.2757 -99.4965,36.3263 -99.6457,36.1789 -99.7620,36.1834 -99.8653,36.1399 -100.0781,36.2519 -100.1221,36.1126 -100.1707,36.0147 -100.2897,35.9618 -100.2384,35.8418 -100.3887,35.7766 -100.4294,35.6758 -100.2572,35.5928 -100.2669,35.5018 -100.1913,35.4334 -100.2740,35.2702 -100.0901,35.2684 -99.9636,35.2521 -99.8956,35.1474 -99.7919,35.0379 -99.6457,35.1522 -99.5102,35.0847 -99.4325,35.2253 -99.2819,35.1912 -99.1969,35.2644 -99.0037,35.2614 -98.9824,35.3812 -99.0485,35.5086 -99.0238,35.5914 -98.8933,35.6758</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:32:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.0909,35.2427 -98.0871,35.6641 -98.5600,35.8788 -98.9981,36.0831 -99.4658,35.9224 -99.8762,35.7508 -100.2458,35.4542 -100.2799,35.0249 -99.8917,34.7242 -99.5501,34.3922 -98.9953,34.3848 -98.4865,34.5247 -98.2478,34.8863 -98.0909,35.2427</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:34:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-89.2806,39.5769 -89.3935,39.9046 -89.6428,40.1706 -89.9365,40.3987 -90.3709,40.3775 -90.7340,40.5013 -91.1964,40.5624 -91.6362,40.4140 -91.8253,40.0726 -91.8108,39.7279 -91.7190,39.4377 -91.8542,39.0691 -91.4202,38.9203 -91.0682,38.8162 -90.7266,38.7214 -90.2964,38.5500 -90.0187,38.8519 -89.8005,39.0776 -89.5464,39.2896 -89.2806,39.5769</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:51:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-91.7363,39.4893 -91.8010,39.7740 -92.1294,39.9174 -92.4946,39.9258 -92.8386,39.7846 -92.9299,39.4893 -92.8514,39.1869 -92.5008,39.0383 -92.1398,39.0858 -91.7521,39.1774 -91.7363,39.4893</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:45:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-96.4259,36.9679 -96.4660,37.1160 -96.5158,37.2615 -96.6608,37.3656 -96.6745,37.5714 -96.9118,37.5905 -97.0631,37.7372 -97.2969,37.5913 -97.4726,37.5860 -97.6289,37.5241 -97.8252,37.5174 -98.0234,37.4653 -98.0002,37.2730 -98.1386,37.1747 -98.2144,37.0410 -98.3183,36.8861 -98.1897,36.7479 -98.0395,36.6445 -97.9628,36.5147 -97.8321,36.4105 -97.6444,36.3818 -97.4683,36.3699 -97.2987,36.3707 -97.1042,36.3123 -96.8467,36.2509 -96.6767,36.3665 -96.6864,36.5852 -96.6094,36.7076 -96.4137,36.8109 -96.4259,36.9679</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-93.3730,32.8801 -93.3520,33.2059 -93.7460,33.3937 -93.9829,33.5963 -94.2516,33.8086 -94.6273,33.8861 -94.9847,33.7543 -95.4654,33.8660 -95.6768,33.5592 -95.7208,33.2488 -95.9398,33.0209 -96.1609,32.7136 -95.9399,32.4302 -95.7196,32.1704 -95.2935,32.1231 -95.0401,31.8193 -94.6223,31.8224 -94.2790,32.0052 -94.0429,32.2218 -93.5077,32.2415 -93.3463,32.5529 -93.3730,32.8801</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:43:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-91.4046,32.2389 -91.3247,32.3861 -91.4548,32.4939 -91.6359,32.5210 -91.7787,32.5690 -91.9488,32.5913 -92.1035,32.5292 -92.1704,32.4065 -92.2796,32.3052 -92.3563,32.1616 -92.2754,32.0213 -92.0695,31.9833 -91.9497,31.8843 -91.7704,31.8393 -91.5778,31.8671 -91.4748,31.9979 -91.3238,32.0915 -91.4046,32.2389</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:23:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.8210,33.3910 -94.9316,33.8095 -95.3421,34.1256 -95.9138,34.1162 -96.3012,33.8553 -96.7830,33.6179 -96.6612,33.1915 -96.4122,32.8282 -95.9157,32.6553 -95.3535,32.6755 -95.0905,33.0510 -94.8210,33.3910</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:03:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-91.5625,37.3010 -91.5992,37.4367 -91.6338,37.5915 -91.8554,37.6053 -91.9965,37.6818 -92.1825,37.7316 -92.3457,37.6500 -92.5171,37.5808 -92.4758,37.4108 -92.6354,37.3010 -92.6307,37.1479 -92.4572,37.0600 -92.3799,36.9065 -92.1562,36.9850 -91.9893,36.8887 -91.8335,36.9675 -91.6848,37.0435 -91.6089,37.1681 -91.5625,37.3010</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:11:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-99.3206,38.2660 -99.3384,38.4727 -99.5070,38.6341 -99.6959,38.7849 -99.9730,38.7545 -100.2036,38.7303 -100.5295,38.7729 -100.7038,38.5860 -100.8207,38.3794 -100.7613,38.1611 -100.7162,37.9401 -100.5202,37.7685 -100.2052,37.7974 -99.9641,37.7035 -99.6459,37.6697 -99.4057,37.8269 -99.3695,38.0686 -99.3206,38.2660</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-100.0578,38.6650 -100.0735,38.7513 -100.1443,38.8242 -100.0455,38.9551 -100.2480,38.9633 -100.2363,39.0878 -100.3895,39.0826 -100.4302,39.2064 -100.5587,39.2108 -100.6890,39.1410 -100.7902,39.1607 -100.9184,39.2461 -101.0433,39.2311 -101.1523,39.1821 -101.2776,39.1487 -101.2350,38.9858 -101.3496,38.9497 -101.3878,38.8694 -101.5011,38.8047 -101.4971,38.7105 -101.4736,38.6209 -101.5047,38.5246 -101.3785,38.4637 -101.3019,38.4034 -101.2320,38.3462 -101.1547,38.2970 -101.1569,38.1418 -101.0301,38.1255 -100.8844,38.2122 -100.7964,38.0500 -100.6766,38.1099 -100.5484,38.0918 -100.4661,38.1818 -100.3780,38.2346 -100.2163,38.2262 -100.1338,38.3006 -100.1948,38.4351 -100.1936,38.5185 -100.1402,38.5870 -100.0578,38.6650</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:49:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-95.8611,32.0780 -95.8117,32.4074 -96.2306,32.5865 -96.3422,32.9055 -96.7342,32.9912 -97.1211,32.8888 -97.4864,33.0428 -97.8145,32.8966 -98.2100,32.7987 -98.3147,32.4909 -98.3543,32.2118 -98.5095,31.9262 -98.4799,31.6039 -97.9747,31.5251 -97.8649,31.1923 -97.4937,31.0887 -97.1142,31.1963 -96.7645,31.2243 -96.4115,31.3173 -96.0625,31.4814 -96.0084,31.7952 -95.8611,32.0780</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:28:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-92.3184,36.5372 -92.3743,36.6199 -92.4821,36.6757 -92.5059,36.7478 -92.4698,36.8761 -92.6463,36.8458 -92.6622,36.9916 -92.7761,37.0314 -92.9026,37.0101 -93.0262,37.0418 -93.1480,37.0175 -93.2250,36.9277 -93.3215,36.8831 -93.3641,36.7986 -93.3578,36.7061 -93.5500,36.6768 -93.5835,36.5851 -93.4723,36.4975 -93.4437,36.4216 -93.3954,36.3534 -93.3057,36.3111 -93.2964,36.2137 -93.2059,36.1722 -93.1301,36.0967 -93.0279,36.0239 -92.9021,36.0554 -92.7727,36.0322 -92.7038,36.1530 -92.6122,36.1918 -92.5781,36.2777 -92.4391,36.2936 -92.4780,36.3974 -92.2909,36.4422 -92.3184,36.5372</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:00:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.1644,33.4733 -97.1065,33.6306 -97.3702,33.7074 -97.2734,33.9204 -97.5084,33.9498 -97.5872,34.1364 -97.8367,34.0316 -98.0024,34.1461 -98.1768,34.0613 -98.3113,33.9667 -98.4398,33.8953 -98.5477,33.8078 -98.8901,33.8021 -98.8615,33.6241 -98.8805,33.4733 -98.7760,33.3375 -98.7144,33.2095 -98.6767,33.0596 -98.4837,33.0090 -98.3102,32.9816 -98.2061,32.7867 -98.0024,32.7759 -97.8407,32.9283 -97.6611,32.9282 -97.4911,32.9801 -97.3753,33.0886 -97.2458,33.1930 -97.0485,33.3058 -97.1644,33.4733</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:00:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.0603,36.1405 -97.1020,36.4435 -97.2535,36.7834 -97.6625,37.0083 -98.1816,37.0223 -98.5676,36.7652 -98.8566,36.4875 -99.1223,36.1405 -98.8085,35.8114 -98.6826,35.4049 -98.1904,35.2290 -97.7008,35.4020 -97.3662,35.6064 -96.8869,35.7578 -97.0603,36.1405</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:33:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.0240,39.6860 -98.0434,39.7428 -97.9742,39.8299 -98.0933,39.8528 -98.1173,39.9225 -98.1943,39.9533 -98.2855,39.9438 -98.3553,40.0145 -98.4317,39.9356 -98.5432,40.0040 -98.6048,39.9428 -98.7066,39.9251 -98.7221,39.8450 -98.7040,39.7704 -98.7813,39.7197 -98.7454,39.6553 -98.7631,39.5864 -98.6657,39.5531 -98.6201,39.5099 -98.5815,39.4557 -98.5266,39.4001 -98.4313,39.4382 -98.3606,39.4329 -98.2726,39.3927 -98.1894,39.4117 -98.1541,39.4828 -98.0205,39.4767 -98.0551,39.5709 -98.0078,39.6233 -98.0240,39.6860</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tornado Watch issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:01:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-96.6959,36.4138 -96.9140,36.8267 -97.4509,37.0058 -98.1247,36.9321 -98.1497,36.4138 -98.0961,35.9175 -97.4509,35.8476 -96.7899,35.9053 -96.6959,36.4138</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Severe Thunderstorm</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Severe Thunderstorm Warning issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.7210,33.4945 -98.7914,33.6263 -98.7926,33.7671 -98.8799,33.8887 -99.1210,33.9058 -99.1332,34.0794 -99.3822,33.9969 -99.4926,34.0752 -99.6367,34.0811 -99.7911,34.1895 -99.9160,34.0583 -100.0817,34.0727 -100.3091,34.1075 -100.2307,33.8615 -100.4102,33.8293 -100.3844,33.6963 -100.5009,33.6086 -100.6090,33.4945 -100.6085,33.3650 -100.4917,33.2608 -100.3807,33.1738 -100.2362,33.1237 -100.1628,33.0306 -100.1392,32.8275 -99.9128,32.9393 -99.7888,32.8191 -99.6351,32.8943 -99.4605,32.8271 -99.3146,32.8876 -99.1657,32.9428 -99.0876,33.0599 -98.8702,33.0958 -99.0095,33.2866 -98.7732,33.3602 -98.7210,33.4945</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tornado</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Tornado Warning issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:40:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-90.9584,35.2636 -91.0384,35.5173 -91.1205,35.7895 -91.4372,35.9249 -91.7599,35.9893 -92.0909,36.1185 -92.4450,36.0460 -92.6478,35.8059 -92.9773,35.6709 -93.2493,35.4241 -93.2594,35.1018 -93.1228,34.7957 -92.7478,34.6378 -92.5098,34.3675 -92.0930,34.3893 -91.7453,34.4936 -91.3340,34.4808 -91.0491,34.6950 -91.0987,35.0259 -90.9584,35.2636</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
