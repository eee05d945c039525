<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:06:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-80.6382,26.1956 -80.6879,26.3012 -80.7117,26.4126 -80.7340,26.5543 -80.9250,26.5626 -81.0617,26.5938 -81.2004,26.6487 -81.3651,26.6684 -81.4489,26.5267 -81.5725,26.4818 -81.7015,26.4181 -81.8303,26.3254 -81.8548,26.1956 -81.6934,26.0940 -81.6913,25.9776 -81.6710,25.8336 -81.5081,25.7857 -81.3529,25.7577 -81.2004,25.7610 -81.0670,25.8125 -80.8886,25.7802 -80.8408,25.9190 -80.7492,25.9952 -80.5530,26.0622 -80.6382,26.1956</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:45:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.2644,30.6354 -83.2189,30.7066 -83.1927,30.7945 -83.2763,30.8480 -83.3824,30.8685 -83.4356,30.9318 -83.5422,30.9060 -83.6206,30.9088 -83.6972,30.9042 -83.8187,30.9805 -83.8806,30.9084 -83.9829,30.8853 -84.0286,30.8153 -84.0116,30.7317 -84.0238,30.6675 -84.0353,30.6023 -84.1095,30.5136 -83.9974,30.4699 -83.9072,30.4406 -83.8594,30.3863 -83.7981,30.3300 -83.7126,30.2944 -83.6194,30.3439 -83.5442,30.3700 -83.4472,30.3557 -83.3156,30.3416 -83.3535,30.4679 -83.2304,30.4896 -83.2766,30.5738 -83.2644,30.6354</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:24:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-81.2573,24.4934 -81.0508,24.7023 -81.2152,24.8733 -81.3379,25.0472 -81.5815,25.1292 -81.8229,25.1605 -82.0014,25.2995 -82.2406,25.4856 -82.4996,25.3664 -82.7530,25.3120 -82.9151,25.1441 -82.9850,24.9501 -83.4376,24.9369 -83.5419,24.7219 -83.4901,24.4934 -83.3341,24.3014 -83.1271,24.1650 -83.2473,23.8759 -83.0347,23.7274 -82.7251,23.7195 -82.5100,23.5854 -82.2406,23.6307 -81.9560,23.5344 -81.6804,23.5986 -81.5854,23.8615 -81.3849,23.9685 -81.2207,24.1157 -80.9393,24.2650 -81.2573,24.4934</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:28:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-75.1815,25.1724 -75.4034,25.3565 -75.5084,25.5268 -75.6299,25.7264 -75.9022,25.7744 -76.1624,25.7480 -76.4681,25.8172 -76.7365,25.7039 -76.7315,25.4351 -76.9406,25.2803 -76.8484,25.0764 -76.8267,24.8701 -76.7093,24.6636 -76.3733,24.6938 -76.1663,24.5609 -75.9155,24.6107 -75.5938,24.5759 -75.5288,24.8302 -75.3711,24.9798 -75.1815,25.1724</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:22:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-77.3038,27.7315 -77.4555,27.8674 -77.4933,28.0203 -77.6783,28.0812 -77.8401,28.1708 -78.0390,28.1601 -78.2486,28.1417 -78.4828,28.0814 -78.6046,27.9174 -78.6394,27.7315 -78.5020,27.5744 -78.4523,27.4014 -78.1937,27.3945 -78.0365,27.3136 -77.8214,27.2107 -77.6397,27.3304 -77.4531,27.4168 -77.4480,27.5936 -77.3038,27.7315</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:24:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-86.9409,30.0835 -86.9036,30.1768 -86.9468,30.2664 -86.9869,30.3763 -87.1136,30.4256 -87.2508,30.4358 -87.3889,30.4699 -87.5247,30.4338 -87.6080,30.3421 -87.6788,30.2625 -87.7012,30.1703 -87.7909,30.0835 -87.6765,30.0022 -87.6569,29.9153 -87.6532,29.7848 -87.4850,29.8001 -87.3831,29.7285 -87.2603,29.7815 -87.1583,29.8167 -87.0009,29.8031 -86.9718,29.9130 -86.8811,29.9851 -86.9409,30.0835</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:21:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-84.9066,24.3872 -85.0767,24.4834 -85.0200,24.6295 -85.1819,24.6767 -85.2798,24.7836 -85.4420,24.7982 -85.5860,24.7376 -85.7408,24.7320 -85.8962,24.6828 -85.9132,24.5469 -85.9935,24.4465 -85.9999,24.3272 -85.8745,24.2418 -85.8061,24.1559 -85.7484,24.0323 -85.6069,23.9663 -85.4452,24.0091 -85.2756,23.9825 -85.1463,24.0633 -85.0767,24.1746 -85.0730,24.2901 -84.9066,24.3872</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:43:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-85.5630,23.0016 -85.6817,23.1881 -85.8475,23.3243 -85.9987,23.4998 -86.2670,23.5039 -86.5704,23.5650 -86.6881,23.3255 -86.8152,23.1763 -86.8706,23.0016 -86.8173,22.8263 -86.8011,22.5908 -86.5671,22.4443 -86.2670,22.5582 -86.0481,22.5951 -85.6919,22.5592 -85.6430,22.8028 -85.5630,23.0016</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:03:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-80.3085,23.7076 -80.2201,23.9234 -80.1061,24.2051 -80.3250,24.3973 -80.7500,24.3821 -80.7942,24.7540 -81.1211,24.8137 -81.4493,24.6383 -81.7334,24.6650 -82.0023,24.5909 -82.1689,24.4017 -82.3452,24.2572 -82.6864,24.1658 -82.7517,23.9362 -82.5817,23.7076 -82.7759,23.4746 -82.4696,23.3296 -82.5518,23.0312 -82.3141,22.8734 -82.1100,22.6522 -81.7008,22.8600 -81.4493,22.8709 -81.1257,22.6170 -80.8038,22.6765 -80.7062,22.9908 -80.4775,23.1114 -80.1334,23.2201 -79.9620,23.4464 -80.3085,23.7076</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:48:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-84.9487,24.3012 -84.9813,24.4213 -85.1077,24.4920 -85.2406,24.5441 -85.4192,24.5858 -85.5351,24.4758 -85.6327,24.3683 -85.6331,24.2341 -85.5668,24.1050 -85.4105,24.0342 -85.2318,24.0031 -85.0423,24.0375 -84.9778,24.1796 -84.9487,24.3012</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:52:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-78.2354,29.8577 -78.3008,29.9213 -78.2823,29.9971 -78.3680,30.0373 -78.3823,30.1201 -78.4911,30.1219 -78.5499,30.1880 -78.6456,30.1783 -78.7248,30.1167 -78.7999,30.1193 -78.8538,30.0768 -78.9799,30.1059 -79.0274,30.0467 -79.0655,29.9865 -79.0322,29.9138 -79.1240,29.8577 -79.0803,29.7938 -79.0240,29.7431 -79.0552,29.6533 -78.9900,29.6009 -78.9098,29.5640 -78.8081,29.5767 -78.7333,29.5360 -78.6539,29.5979 -78.5565,29.5432 -78.4630,29.5561 -78.4651,29.6661 -78.3801,29.6849 -78.3615,29.7454 -78.3684,29.8052 -78.2354,29.8577</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:52:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-76.1721,28.4628 -76.3124,28.5933 -76.0833,28.8109 -76.4007,28.8574 -76.3660,29.0873 -76.5889,29.1401 -76.7765,29.2130 -76.9979,29.1646 -77.1975,29.3712 -77.4280,29.3253 -77.6034,29.1933 -77.6978,29.0195 -78.0244,29.0484 -78.0180,28.8387 -78.0305,28.6783 -78.1074,28.5387 -77.9920,28.3960 -78.1992,28.2066 -78.1337,28.0375 -77.8301,28.0055 -77.6479,27.9557 -77.6237,27.7006 -77.3521,27.8258 -77.1927,27.6278 -76.9923,27.7331 -76.8061,27.7742 -76.6371,27.8451 -76.3510,27.8262 -76.1861,27.9534 -76.0931,28.1180 -76.1599,28.3083 -76.1721,28.4628</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:49:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-77.4701,25.6342 -77.3970,25.7493 -77.4693,25.8517 -77.6333,25.8687 -77.7358,25.9279 -77.8685,25.9693 -77.9741,25.8827 -78.0601,25.8244 -78.1458,25.7647 -78.1878,25.6799 -78.2140,25.5853 -78.1856,25.4872 -78.1138,25.3991 -77.9967,25.3463 -77.8628,25.3523 -77.7206,25.2945 -77.6272,25.3925 -77.5133,25.4432 -77.4331,25.5288 -77.4701,25.6342</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:44:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-82.0214,27.2280 -82.1466,27.3852 -82.2069,27.5688 -82.4672,27.5563 -82.6541,27.5808 -82.8521,27.5560 -83.0901,27.4986 -83.1955,27.3244 -83.1877,27.1328 -83.1034,26.9499 -82.8772,26.8665 -82.6525,26.8865 -82.4300,26.8117 -82.2420,26.9171 -82.0988,27.0543 -82.0214,27.2280</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:27:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-80.3374,24.7787 -80.4119,24.9967 -80.4869,25.2473 -80.8024,25.3239 -81.0959,25.3040 -81.3984,25.3404 -81.7533,25.2844 -81.9806,25.0606 -81.8569,24.7787 -81.8864,24.5269 -81.7192,24.2993 -81.3671,24.2751 -81.0959,24.1898 -80.7426,24.1226 -80.5144,24.3314 -80.2944,24.5233 -80.3374,24.7787</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-74.8274,29.1785 -74.8056,29.3477 -75.0528,29.4613 -75.2153,29.5566 -75.0887,29.7980 -75.3816,29.7984 -75.3649,30.0717 -75.7080,29.9072 -75.8599,29.9790 -76.0246,30.0961 -76.2308,30.1754 -76.4188,30.0757 -76.5364,29.9027 -76.7973,29.9719 -76.8912,29.8200 -76.9139,29.6518 -77.3353,29.6830 -77.1354,29.4458 -77.2919,29.3285 -77.5358,29.1785 -77.2097,29.0391 -77.2487,28.8814 -77.1868,28.7359 -76.9293,28.6960 -76.8527,28.5692 -76.8040,28.3773 -76.6311,28.2884 -76.4179,28.2840 -76.2061,28.4112 -76.0299,28.3104 -75.8514,28.3522 -75.6066,28.2722 -75.3615,28.2814 -75.1758,28.3866 -75.0927,28.5614 -75.0205,28.7194 -74.8396,28.8395 -74.8406,29.0139 -74.8274,29.1785</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:33:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-80.8263,24.0077 -80.8495,24.2643 -81.0530,24.4680 -81.2087,24.7505 -81.5987,24.7385 -81.9375,24.7550 -82.3140,24.7375 -82.6698,24.5909 -82.8508,24.3113 -82.8753,24.0077 -82.7628,23.7287 -82.6656,23.4271 -82.3530,23.2258 -81.9293,23.2963 -81.5520,23.0730 -81.2379,23.3038 -80.9277,23.4664 -80.8927,23.7631 -80.8263,24.0077</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:59:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-75.8191,25.7324 -75.9562,25.7920 -75.8603,25.8795 -75.9783,25.9161 -76.0533,25.9520 -76.0068,26.0740 -76.1346,26.0653 -76.2308,26.0607 -76.2824,26.1331 -76.3604,26.1944 -76.4537,26.1209 -76.5490,26.1682 -76.6475,26.1668 -76.7302,26.1278 -76.7194,26.0018 -76.7733,25.9640 -76.9254,25.9717 -76.9482,25.9011 -77.0083,25.8414 -77.0444,25.7703 -76.9559,25.6999 -77.0261,25.6200 -76.8494,25.5960 -76.9364,25.4877 -76.7875,25.4910 -76.7941,25.3924 -76.6690,25.4184 -76.6242,25.3452 -76.5361,25.3454 -76.4572,25.2778 -76.3694,25.3269 -76.2949,25.3647 -76.1799,25.3214 -76.1759,25.4454 -76.0596,25.4331 -76.0193,25.4930 -75.9614,25.5418 -75.9600,25.6108 -75.8697,25.6619 -75.8191,25.7324</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:30:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-84.6332,26.0947 -84.7158,26.3470 -84.9270,26.5481 -85.1842,26.8116 -85.5855,26.7301 -85.9576,26.6355 -86.2915,26.4261 -86.4019,26.0947 -86.1380,25.8202 -85.9303,25.5802 -85.5585,25.5502 -85.2000,25.4307 -84.9191,25.6337 -84.6123,25.8040 -84.6332,26.0947</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:13:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-82.1786,23.6712 -82.3317,23.8332 -82.5087,23.9941 -82.7461,23.8888 -82.9518,23.7745 -82.8893,23.5854 -82.7606,23.4342 -82.5287,23.4356 -82.2735,23.4716 -82.1786,23.6712</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:15:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-86.2753,26.7517 -86.2929,26.8540 -86.4353,26.9162 -86.4175,27.0324 -86.5079,27.1046 -86.6139,27.1634 -86.7349,27.2025 -86.8721,27.1139 -86.9882,27.1764 -87.1154,27.1720 -87.1864,27.0793 -87.3019,27.0462 -87.3002,26.9380 -87.4623,26.8980 -87.4567,26.7984 -87.5020,26.7011 -87.3521,26.6339 -87.3202,26.5561 -87.2604,26.4873 -87.1911,26.4187 -87.0826,26.3945 -86.9989,26.2765 -86.8651,26.2907 -86.7655,26.3857 -86.6013,26.3217 -86.4686,26.3631 -86.4023,26.4620 -86.4200,26.5817 -86.2890,26.6486 -86.2753,26.7517</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:46:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.8286,29.2905 -83.8400,29.3429 -83.9388,29.3704 -83.8896,29.4403 -83.9147,29.4927 -83.9790,29.5187 -84.0781,29.4869 -84.1190,29.5190 -84.1621,29.5937 -84.2310,29.5556 -84.2921,29.5485 -84.3676,29.5642 -84.4325,29.5433 -84.4293,29.4625 -84.5301,29.4663 -84.5245,29.4050 -84.5030,29.3515 -84.5889,29.3163 -84.5138,29.2698 -84.5511,29.2193 -84.5648,29.1611 -84.5320,29.1136 -84.4415,29.1087 -84.4313,29.0390 -84.3363,29.0731 -84.2982,29.0120 -84.2319,29.0094 -84.1730,29.0490 -84.1168,29.0568 -84.0486,29.0519 -84.0009,29.0835 -83.9836,29.1346 -83.9693,29.1773 -83.8536,29.1860 -83.8882,29.2448 -83.8286,29.2905</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Tropical Storm</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Tropical Storm Watch issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:38:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-79.6673,26.9124 -79.3803,27.0712 -79.5649,27.1854 -79.7325,27.2678 -79.6803,27.4780 -79.9392,27.4657 -80.0362,27.6118 -80.1943,27.7278 -80.4098,27.5846 -80.5983,27.6979 -80.7831,27.6493 -80.8983,27.5077 -81.0831,27.4731 -81.2915,27.4205 -81.3909,27.2849 -81.3711,27.1201 -81.5292,26.9915 -81.4061,26.8422 -81.3174,26.7168 -81.3533,26.5547 -81.1890,26.4662 -81.0459,26.3846 -80.9487,26.2498 -80.7714,26.2012 -80.5953,26.1430 -80.4012,26.1001 -80.2026,26.1233 -80.0228,26.1904 -79.9461,26.3664 -79.7879,26.4257 -79.7993,26.5900 -79.6439,26.6637 -79.6900,26.7995 -79.6673,26.9124</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Hurricane</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Hurricane Warning issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:39:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-84.3569,25.9330 -84.4648,26.0884 -84.6008,26.2150 -84.4011,26.4737 -84.5710,26.6094 -84.7785,26.7037 -84.9962,26.7639 -85.2160,26.7886 -85.4043,26.9158 -85.6307,26.8454 -85.8669,26.9088 -85.9843,26.6654 -86.1697,26.6232 -86.5723,26.7335 -86.5429,26.4727 -86.5437,26.2910 -86.5964,26.1494 -86.9097,26.0253 -86.9883,25.8354 -86.8589,25.6610 -86.5203,25.5837 -86.5322,25.3994 -86.3548,25.3076 -86.1951,25.2132 -85.9762,25.2153 -85.8954,24.8612 -85.6371,24.9106 -85.3906,24.8723 -85.2511,25.1607 -84.9702,25.0651 -84.9200,25.2989 -84.6065,25.2806 -84.3572,25.3722 -84.3295,25.5728 -84.3010,25.7549 -84.3569,25.9330</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
