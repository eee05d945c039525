<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:50:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-111.0281,36.4033 -111.0490,36.5090 -111.0503,36.6243 -111.1470,36.7099 -111.2168,36.8124 -111.3598,36.8507 -111.5080,36.8473 -111.6146,36.9958 -111.7588,36.8662 -111.8919,36.8682 -112.0256,36.8430 -112.0799,36.7316 -112.2204,36.6966 -112.2713,36.6005 -112.4626,36.5287 -112.3997,36.4033 -112.2774,36.3082 -112.3623,36.1750 -112.2806,36.0763 -112.0854,36.0703 -112.0302,35.9574 -111.8720,35.9855 -111.7666,35.8836 -111.6202,35.8518 -111.4766,35.8849 -111.3316,35.9184 -111.2303,36.0059 -111.1740,36.1118 -111.0626,36.1865 -110.9840,36.2870 -111.0281,36.4033</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:41:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-111.4585,37.4018 -111.1827,37.5836 -111.4274,37.7024 -111.4469,37.8767 -111.7151,37.9062 -111.6766,38.2011 -112.0149,38.0628 -112.1943,38.0845 -112.3709,38.3788 -112.6012,38.2926 -112.7834,38.1678 -112.9691,38.0904 -113.1217,37.9793 -113.1200,37.7868 -113.3055,37.6995 -113.5322,37.5795 -113.4839,37.4018 -113.3089,37.2582 -113.2217,37.1307 -113.3879,36.8790 -113.2079,36.7579 -112.9718,36.7099 -112.7650,36.6698 -112.6188,36.4432 -112.3709,36.5917 -112.1461,36.5326 -111.9716,36.6603 -111.8521,36.8045 -111.4748,36.7125 -111.4054,36.9055 -111.5064,37.1263 -111.2547,37.2310 -111.4585,37.4018</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-108.3879,34.0982 -108.4121,34.1862 -108.2262,34.3338 -108.4136,34.3872 -108.4439,34.5004 -108.6292,34.4967 -108.6631,34.6403 -108.7719,34.7385 -108.9214,34.7848 -109.0818,34.7736 -109.2300,34.7309 -109.3422,34.6380 -109.4059,34.5219 -109.5358,34.4953 -109.7006,34.4661 -109.7455,34.3587 -109.8219,34.2637 -109.6893,34.1430 -109.8096,34.0451 -109.6740,33.9641 -109.8371,33.8038 -109.7668,33.6933 -109.5877,33.6594 -109.4099,33.6699 -109.3467,33.5505 -109.1902,33.5999 -109.0748,33.5426 -108.9299,33.4599 -108.8154,33.5610 -108.6665,33.5610 -108.5324,33.6064 -108.3642,33.6425 -108.4598,33.8305 -108.2981,33.8834 -108.4054,34.0093 -108.3879,34.0982</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:19:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-108.0177,37.6295 -108.1910,38.1657 -108.8195,38.4125 -109.4937,38.4428 -109.8981,38.0475 -110.2736,37.6295 -109.9960,37.1569 -109.4898,36.8258 -108.7724,36.7349 -108.2615,37.1329 -108.0177,37.6295</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:47:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-107.5412,31.5596 -107.5692,31.6623 -107.6256,31.7600 -107.6929,31.8835 -107.8549,31.9131 -108.0265,31.9548 -108.1359,31.8260 -108.2416,31.7569 -108.3525,31.6763 -108.3894,31.5596 -108.3995,31.4298 -108.3111,31.3175 -108.1764,31.2393 -108.0169,31.2064 -107.8629,31.2411 -107.7088,31.2570 -107.5865,31.3341 -107.4691,31.4289 -107.5412,31.5596</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:33:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-106.8734,32.6544 -106.7138,32.7931 -106.8084,32.9115 -106.9112,33.0193 -107.1122,33.0231 -107.2057,33.1532 -107.3745,33.1663 -107.5396,33.1510 -107.7208,33.1519 -107.7798,32.9923 -107.9917,32.9759 -107.9756,32.8247 -107.9703,32.7082 -107.9849,32.5991 -108.1009,32.4459 -107.8825,32.3939 -107.8011,32.2967 -107.7166,32.1636 -107.5138,32.2615 -107.3728,32.1209 -107.2495,32.2592 -107.1205,32.2957 -107.0056,32.3576 -106.7845,32.3872 -106.9031,32.5530 -106.8734,32.6544</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:54:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-112.9091,30.4009 -112.8848,30.5635 -112.8858,30.7376 -113.1545,30.8110 -113.2239,30.9561 -113.3388,31.0904 -113.5407,31.1345 -113.6574,31.3694 -113.9213,31.1841 -114.1162,31.2359 -114.3528,31.3124 -114.5782,31.2699 -114.6191,31.0156 -114.9091,31.0274 -114.8623,30.8042 -115.1407,30.7362 -115.0384,30.5480 -115.1225,30.4009 -115.0441,30.2530 -114.9770,30.1144 -115.0123,29.9262 -114.8925,29.7860 -114.6010,29.8046 -114.5763,29.5348 -114.2751,29.6994 -114.1237,29.5038 -113.9166,29.5791 -113.7511,29.6858 -113.5062,29.6139 -113.2421,29.6130 -113.1403,29.7871 -113.0939,29.9619 -112.7947,30.0370 -113.0902,30.2678 -112.9091,30.4009</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-113.9890,37.0124 -114.2789,37.2684 -114.4885,37.4768 -114.7513,37.7493 -115.1488,37.6155 -115.5457,37.5678 -115.8036,37.3213 -115.8495,37.0124 -115.6902,36.7456 -115.5093,36.4921 -115.1609,36.3687 -114.7551,36.2885 -114.3912,36.4542 -114.1434,36.7063 -113.9890,37.0124</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:56:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-111.4960,36.1181 -111.6855,36.3867 -111.7880,36.6877 -112.1303,36.8576 -112.5286,36.9449 -112.8473,36.7100 -113.2546,36.6765 -113.4777,36.4205 -113.3418,36.1181 -113.3539,35.8551 -113.2736,35.5450 -112.9143,35.4018 -112.5286,35.4185 -112.2133,35.5325 -111.8448,35.5921 -111.6160,35.8273 -111.4960,36.1181</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:00:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-112.2068,36.8324 -112.2955,36.9537 -112.3774,37.0760 -112.5504,37.1213 -112.7293,37.1027 -112.8345,36.9949 -112.9729,36.9038 -112.9967,36.7564 -112.8461,36.6619 -112.7447,36.5309 -112.5573,36.5869 -112.3780,36.5895 -112.2702,36.7009 -112.2068,36.8324</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:55:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-110.0343,35.5010 -110.0448,35.5739 -110.0596,35.6474 -110.0904,35.7199 -110.0521,35.8469 -110.2509,35.8056 -110.3240,35.8480 -110.4066,35.8800 -110.4795,35.9963 -110.5983,36.0426 -110.6802,35.8834 -110.7644,35.8569 -110.9356,35.9309 -110.9993,35.8491 -110.9748,35.7291 -111.0712,35.6879 -111.1245,35.6194 -111.2117,35.5457 -111.1260,35.4623 -111.1259,35.3823 -111.1988,35.2669 -111.0483,35.2318 -111.0190,35.1371 -110.8686,35.1492 -110.8274,35.0318 -110.6933,35.0742 -110.5957,35.0045 -110.4960,35.0994 -110.4085,35.1266 -110.2591,35.0613 -110.1940,35.1416 -110.0440,35.1497 -110.1139,35.2929 -109.9848,35.3330 -109.8842,35.4057 -110.0343,35.5010</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:44:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-107.6066,34.5468 -107.7953,35.0079 -108.3403,35.2096 -108.8994,35.2077 -109.4526,35.0120 -109.5816,34.5468 -109.2420,34.1994 -108.9262,33.8225 -108.3793,33.9764 -107.8805,34.1334 -107.6066,34.5468</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:30:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-112.9272,31.3486 -113.0449,31.5076 -113.2204,31.6162 -113.2127,31.8056 -113.4077,31.8786 -113.5241,32.0772 -113.7899,31.9405 -113.9962,32.0639 -114.1929,31.9766 -114.4130,31.9389 -114.6485,31.8701 -114.6129,31.6432 -114.8522,31.5323 -114.9140,31.3486 -114.9012,31.1556 -114.6427,31.0420 -114.6097,30.8536 -114.3915,30.7823 -114.2225,30.6607 -113.9752,30.7666 -113.7659,30.6051 -113.5427,30.6578 -113.3961,30.8057 -113.3332,30.9738 -113.0595,31.0161 -112.8839,31.1592 -112.9272,31.3486</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:59:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-117.0092,34.4313 -116.9164,34.5714 -117.0622,34.6789 -116.9683,34.8686 -117.2578,34.8762 -117.2370,35.0900 -117.5404,34.9738 -117.6382,35.0982 -117.7972,35.1281 -117.9611,35.1366 -118.1686,35.2694 -118.2528,35.0304 -118.3741,34.9605 -118.6003,34.9787 -118.6013,34.8121 -118.8707,34.7835 -118.9494,34.6498 -118.8016,34.4923 -118.9270,34.3616 -118.7650,34.2519 -118.7821,34.1119 -118.7706,33.9558 -118.6369,33.8544 -118.3953,33.8772 -118.2814,33.7807 -118.1397,33.6906 -117.9619,33.7115 -117.8085,33.7987 -117.6601,33.8162 -117.5139,33.8509 -117.3677,33.8987 -117.3121,34.0228 -117.2038,34.1022 -117.1578,34.2113 -117.1254,34.3204 -117.0092,34.4313</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:37:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-110.9908,30.6686 -110.8659,30.8506 -111.0086,30.9979 -111.0763,31.1821 -111.2998,31.2595 -111.5293,31.2792 -111.7218,31.4691 -111.9566,31.3516 -112.2393,31.4076 -112.4497,31.2846 -112.4355,31.0309 -112.5273,30.8940 -112.8119,30.7682 -112.8033,30.5699 -112.5680,30.4308 -112.5190,30.2597 -112.4209,30.0794 -112.1504,30.0749 -111.9865,29.8650 -111.7193,29.8378 -111.4698,29.9170 -111.3028,30.0814 -111.1247,30.1900 -111.0977,30.3770 -111.0270,30.5185 -110.9908,30.6686</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:13:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-109.1487,35.0382 -109.1809,35.1647 -109.1987,35.3506 -109.4187,35.3881 -109.6123,35.3407 -109.7755,35.2822 -109.9918,35.2120 -109.9194,35.0382 -109.8681,34.9102 -109.7948,34.7756 -109.6311,34.6724 -109.4210,34.6960 -109.2199,34.7463 -109.1581,34.9032 -109.1487,35.0382</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:26:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-107.9014,34.4101 -107.9164,34.5459 -107.8298,34.7263 -108.1514,34.7416 -108.1417,34.9322 -108.3661,34.9211 -108.4642,35.1142 -108.6713,35.0781 -108.8396,34.9788 -109.0778,35.1041 -109.1520,34.9021 -109.3541,34.8733 -109.3555,34.7049 -109.4296,34.5944 -109.6350,34.4868 -109.4561,34.3484 -109.3735,34.2403 -109.4477,34.0725 -109.2290,34.0380 -109.1975,33.8665 -109.0374,33.7941 -108.8737,33.6813 -108.6797,33.8615 -108.5039,33.8159 -108.3409,33.8624 -108.2616,33.9965 -108.1227,34.0617 -107.8525,34.1019 -107.9128,34.2737 -107.9014,34.4101</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:04:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-113.7386,30.1959 -113.7066,30.3565 -113.5023,30.5987 -113.8147,30.6820 -113.8513,30.9010 -114.0651,31.0074 -114.3026,31.0683 -114.5722,30.9511 -114.7733,30.9647 -114.9688,30.9271 -115.1532,30.8711 -115.3744,30.8436 -115.6374,30.8000 -115.6022,30.5714 -115.6865,30.4285 -115.8770,30.2862 -115.9904,30.0967 -116.0035,29.8867 -115.7458,29.7590 -115.4818,29.6945 -115.5181,29.4053 -115.2988,29.2923 -114.9811,29.4280 -114.7743,29.4119 -114.5688,29.4234 -114.2852,29.2874 -114.0044,29.3095 -114.0545,29.6551 -113.6830,29.6392 -113.7594,29.8779 -113.6475,30.0259 -113.7386,30.1959</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:06:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-113.8297,32.3761 -114.2994,32.8582 -114.8907,33.0547 -115.5679,33.0712 -116.1289,32.6793 -116.0350,32.0993 -115.5274,31.7350 -114.8952,31.7172 -114.3914,31.9535 -113.8297,32.3761</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:01:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-111.3129,30.3069 -111.3469,30.3615 -111.3031,30.4319 -111.3684,30.4762 -111.3945,30.5361 -111.4471,30.5842 -111.5021,30.6366 -111.6114,30.5989 -111.6620,30.6889 -111.7495,30.6586 -111.8392,30.6982 -111.9332,30.6951 -111.9773,30.6104 -112.0217,30.5564 -112.1590,30.5712 -112.1892,30.5022 -112.2490,30.4468 -112.1894,30.3666 -112.1799,30.3069 -112.2492,30.2391 -112.1830,30.1855 -112.1357,30.1354 -112.1262,30.0638 -112.0920,29.9929 -111.9923,29.9835 -111.8840,30.0228 -111.8259,29.9737 -111.7495,29.9130 -111.6566,29.9015 -111.5954,29.9812 -111.5225,30.0045 -111.4673,30.0482 -111.3595,30.0552 -111.3397,30.1249 -111.3062,30.1828 -111.3419,30.2516 -111.3129,30.3069</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:01:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-112.0719,31.5826 -111.8558,31.8659 -112.2692,31.9984 -112.4125,32.2020 -112.6564,32.3471 -112.9759,32.3016 -113.2451,32.3038 -113.5193,32.2714 -113.9297,32.3099 -114.1401,32.0916 -114.1131,31.8091 -114.1369,31.5826 -114.2640,31.3220 -113.8853,31.1994 -113.7438,31.0202 -113.5434,30.8531 -113.2586,30.7892 -112.9509,30.7296 -112.6688,30.8389 -112.3142,30.8758 -112.0159,31.0415 -112.0262,31.3377 -112.0719,31.5826</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:45:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-109.9328,34.4990 -110.0052,34.6247 -110.0728,34.7434 -110.1813,34.8518 -110.3615,34.8618 -110.5190,34.8525 -110.6793,34.8468 -110.8235,34.7853 -110.9421,34.6910 -111.0475,34.5718 -111.0578,34.4250 -110.9652,34.2975 -110.8337,34.2043 -110.7066,34.1034 -110.5189,34.1470 -110.3338,34.0520 -110.2014,34.1699 -110.0672,34.2513 -109.9557,34.3603 -109.9328,34.4990</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Dense Fog</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Dense Fog Advisory issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:31:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.8560,31.5487 -105.9984,31.7530 -106.0671,31.9996 -106.3481,32.1329 -106.6803,32.1741 -106.9260,31.9899 -107.2699,31.9260 -107.1865,31.6454 -107.1785,31.4533 -107.1763,31.2237 -106.9690,31.0502 -106.6662,31.0268 -106.4063,31.1023 -106.1681,31.1841 -106.0116,31.3489 -105.8560,31.5487</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Heat</TYPE><SUB_TYPE>Advisory</SUB_TYPE>
      <DESC>Heat Advisory issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:47:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-105.4877,31.0141 -105.5312,31.0818 -105.6247,31.1278 -105.5658,31.2206 -105.6338,31.2703 -105.7288,31.2910 -105.7620,31.3722 -105.8418,31.4137 -105.9521,31.3577 -106.0308,31.4005 -106.1264,31.4307 -106.1790,31.3273 -106.2683,31.3304 -106.3783,31.3326 -106.4387,31.2773 -106.4472,31.1990 -106.4642,31.1354 -106.4510,31.0710 -106.5251,31.0141 -106.5119,30.9488 -106.4491,30.8969 -106.4852,30.8123 -106.3862,30.7847 -106.3567,30.7153 -106.2759,30.6876 -106.2072,30.6414 -106.1065,30.6838 -106.0308,30.5893 -105.9385,30.6110 -105.8815,30.6983 -105.8252,30.7400 -105.7085,30.7185 -105.6911,30.7947 -105.6274,30.8349 -105.6054,30.8949 -105.4892,30.9406 -105.4877,31.0141</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
