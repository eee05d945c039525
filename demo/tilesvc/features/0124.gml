<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 1</DESC>
      <ActiveAt>05/20/2014 1:33:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.7351,40.0140 -94.6451,40.1276 -94.7445,40.2141 -94.8358,40.2913 -94.9556,40.3359 -95.0613,40.4253 -95.2072,40.4057 -95.3422,40.3815 -95.4933,40.3637 -95.5698,40.2627 -95.5470,40.1391 -95.7183,40.0717 -95.6104,39.9677 -95.5897,39.8745 -95.5659,39.7677 -95.4054,39.7601 -95.3201,39.6942 -95.2098,39.5939 -95.0885,39.7035 -94.9643,39.7050 -94.8910,39.7822 -94.6973,39.7917 -94.7523,39.9234 -94.7351,40.0140</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 2</DESC>
      <ActiveAt>05/20/2014 2:05:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.5648,35.3682 -83.4716,35.5276 -83.7304,35.6000 -83.6779,35.8021 -83.8534,35.8836 -84.0390,35.9353 -84.2331,35.9242 -84.4089,35.8940 -84.5975,35.8897 -84.6859,35.7470 -84.8931,35.7117 -84.8741,35.5496 -85.0071,35.4390 -85.1385,35.2847 -85.0297,35.1395 -84.9677,34.9831 -84.8332,34.8525 -84.5514,34.9223 -84.4184,34.8045 -84.2300,34.7747 -84.0287,34.7767 -83.8493,34.8479 -83.6708,34.9292 -83.6358,35.0964 -83.6291,35.2400 -83.5648,35.3682</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 3</DESC>
      <ActiveAt>05/20/2014 3:12:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-89.9321,35.3980 -89.9390,35.6593 -90.0301,35.9589 -90.3835,36.0959 -90.7593,36.0296 -91.0804,35.9942 -91.3757,35.8721 -91.6036,35.6670 -91.7797,35.3980 -91.5396,35.1493 -91.4161,34.8927 -91.1500,34.6725 -90.7593,34.7141 -90.4702,34.8611 -90.1291,34.9131 -90.0668,35.1773 -89.9321,35.3980</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 4</DESC>
      <ActiveAt>05/20/2014 4:21:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-85.7021,38.9333 -85.5597,39.1972 -85.6978,39.4391 -86.0800,39.5316 -86.3310,39.6317 -86.5780,39.6982 -86.7943,39.8608 -87.0845,39.9589 -87.3801,39.8924 -87.6302,39.7639 -87.9942,39.7384 -88.2628,39.5688 -88.2113,39.2706 -88.1568,39.0367 -88.2818,38.8187 -88.4011,38.5430 -88.2606,38.2991 -87.9517,38.1630 -87.5561,38.2016 -87.3204,38.1278 -87.0818,37.9431 -86.7831,37.9571 -86.4463,37.9337 -86.1465,38.0443 -85.9383,38.2436 -85.8108,38.4713 -85.8044,38.7141 -85.7021,38.9333</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 5</DESC>
      <ActiveAt>05/20/2014 5:41:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.3582,42.1007 -94.2478,42.2909 -94.3875,42.4533 -94.6944,42.5181 -94.8218,42.6259 -94.8678,42.8168 -94.9755,43.0202 -95.1920,43.1248 -95.4727,42.9149 -95.6938,43.1224 -95.8637,42.8927 -96.1340,42.9709 -96.1883,42.7298 -96.3773,42.6663 -96.7926,42.6826 -96.5352,42.3881 -96.6857,42.2610 -96.7731,42.1007 -96.6481,41.9458 -96.7176,41.7589 -96.7022,41.5618 -96.5215,41.4340 -96.3798,41.2765 -96.0938,41.2926 -95.8859,41.2486 -95.6680,41.2931 -95.4455,41.0610 -95.2557,41.2489 -94.9437,41.1320 -94.8614,41.3782 -94.5520,41.3863 -94.5543,41.6166 -94.6093,41.8142 -94.2369,41.9089 -94.3582,42.1007</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 6</DESC>
      <ActiveAt>05/20/2014 6:18:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-89.8479,41.2622 -89.7628,41.4464 -89.9606,41.5745 -90.1172,41.6827 -90.2160,41.8397 -90.3272,42.0879 -90.5932,42.1561 -90.8374,41.9152 -91.1482,42.1018 -91.2833,41.8740 -91.5796,41.8383 -91.5738,41.6011 -91.5870,41.4238 -91.8841,41.2622 -91.6714,41.0845 -91.5809,40.9203 -91.4606,40.7672 -91.2393,40.6994 -91.0745,40.5720 -90.8551,40.4968 -90.6218,40.5494 -90.4155,40.6155 -90.2515,40.7242 -89.9634,40.7369 -89.8925,40.9223 -89.8769,41.0996 -89.8479,41.2622</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 7</DESC>
      <ActiveAt>05/20/2014 7:28:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-90.0746,37.0705 -90.1624,37.3776 -90.4984,37.5657 -90.7409,37.7587 -90.9810,38.1165 -91.4223,37.9702 -91.7689,37.8483 -91.9968,37.6316 -92.4327,37.5315 -92.5753,37.2310 -92.5456,36.9139 -92.2721,36.6765 -92.2811,36.2719 -91.8850,36.0891 -91.4125,36.2614 -90.9813,36.0252 -90.7368,36.3775 -90.4505,36.5467 -90.0623,36.7370 -90.0746,37.0705</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 8</DESC>
      <ActiveAt>05/20/2014 8:43:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-86.6916,39.9252 -86.7964,40.0158 -86.8272,40.1201 -86.9521,40.1637 -87.0806,40.1754 -87.2047,40.1558 -87.3429,40.1270 -87.3457,40.0097 -87.4184,39.9252 -87.4164,39.8182 -87.2810,39.7711 -87.1932,39.7161 -87.0806,39.6625 -86.9761,39.7312 -86.8435,39.7428 -86.8126,39.8398 -86.6916,39.9252</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 9</DESC>
      <ActiveAt>05/20/2014 9:04:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-88.0255,41.5915 -88.0168,41.8153 -88.2877,41.9367 -88.4252,42.1084 -88.6372,42.2810 -88.9234,42.1412 -89.2339,42.2398 -89.4733,42.1005 -89.5848,41.8915 -89.7300,41.7027 -89.7193,41.4818 -89.6449,41.2665 -89.3270,41.2048 -89.2234,40.9616 -88.9250,41.0276 -88.6531,40.9503 -88.3881,41.0309 -88.1743,41.1784 -88.1154,41.3938 -88.0255,41.5915</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 10</DESC>
      <ActiveAt>05/20/2014 10:15:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-92.2888,40.5868 -92.3563,40.8991 -92.4795,41.2353 -92.8378,41.4618 -93.3081,41.3842 -93.7277,41.4616 -94.0195,41.2136 -94.4809,41.0997 -94.7619,40.7821 -94.7629,40.3914 -94.5718,40.0307 -94.0101,39.9696 -93.6789,39.8439 -93.3018,39.7371 -92.8388,39.7134 -92.5021,39.9543 -92.1191,40.2039 -92.2888,40.5868</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 11</DESC>
      <ActiveAt>05/20/2014 11:58:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-92.6730,38.2978 -92.7029,38.5149 -92.9658,38.6042 -93.1741,38.7196 -93.4210,38.6637 -93.6332,38.5654 -93.8148,38.4067 -93.7662,38.1982 -93.6724,38.0036 -93.4646,37.8436 -93.1724,37.8659 -92.9346,37.9568 -92.7112,38.0841 -92.6730,38.2978</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 12</DESC>
      <ActiveAt>05/20/2014 1:17:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-90.0270,41.0968 -90.0715,41.3290 -90.3313,41.4678 -90.5273,41.5956 -90.7355,41.7512 -91.0343,41.8703 -91.3169,41.7385 -91.6317,41.6656 -91.7496,41.4292 -91.7619,41.2009 -91.9074,40.9740 -91.7187,40.7772 -91.6086,40.5472 -91.2974,40.4892 -91.0229,40.4293 -90.7640,40.5289 -90.4366,40.4912 -90.3177,40.7176 -90.1168,40.8765 -90.0270,41.0968</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 13</DESC>
      <ActiveAt>05/20/2014 2:11:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.2027,41.8252 -94.5361,42.0029 -94.3644,42.2729 -94.6521,42.3849 -94.9369,42.4231 -95.0196,42.7457 -95.3464,42.6302 -95.6062,42.6660 -95.9288,42.7487 -96.0037,42.4161 -96.2035,42.3227 -96.5115,42.2443 -96.3506,41.9915 -96.6556,41.8252 -96.4704,41.6361 -96.2813,41.4990 -96.2873,41.2705 -96.0436,41.1897 -95.8558,41.0496 -95.5914,41.0777 -95.3217,40.8638 -95.0649,40.9966 -94.7432,41.0113 -94.6437,41.2597 -94.4207,41.4001 -94.3477,41.6117 -94.2027,41.8252</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 14</DESC>
      <ActiveAt>05/20/2014 3:37:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.8916,40.4777 -83.9492,40.6989 -84.2122,40.8349 -84.2280,41.0936 -84.5663,41.0855 -84.7450,41.3317 -85.0597,41.4214 -85.3517,41.2914 -85.5538,41.1076 -85.8078,40.9984 -86.0421,40.8339 -85.8760,40.5728 -85.9378,40.3759 -86.0681,40.1127 -85.9059,39.8956 -85.5466,39.8556 -85.3041,39.7670 -85.0505,39.6373 -84.7472,39.6317 -84.4813,39.7436 -84.1486,39.7964 -84.1613,40.0967 -83.8416,40.2332 -83.8916,40.4777</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 15</DESC>
      <ActiveAt>05/20/2014 4:34:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.5194,39.0512 -83.6190,39.1523 -83.6382,39.2630 -83.6923,39.3836 -83.8473,39.4207 -83.9999,39.4084 -84.1396,39.4414 -84.2730,39.3988 -84.3486,39.3015 -84.4963,39.2636 -84.6135,39.1747 -84.5858,39.0512 -84.5986,38.9311 -84.4430,38.8652 -84.3336,38.8142 -84.2665,38.7145 -84.1339,38.6916 -83.9965,38.6761 -83.8949,38.7620 -83.7111,38.7355 -83.7207,38.8802 -83.5680,38.9386 -83.5194,39.0512</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 16</DESC>
      <ActiveAt>05/20/2014 5:14:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.2692,39.7811 -94.3191,40.0017 -94.5850,40.1325 -94.6352,40.3676 -94.9104,40.4304 -95.1597,40.5100 -95.4039,40.3587 -95.6513,40.3796 -95.9128,40.3287 -96.0840,40.1707 -96.2439,39.9952 -96.3172,39.7811 -96.0979,39.5999 -95.9761,39.4448 -95.9830,39.1711 -95.6870,39.1224 -95.4410,39.0047 -95.1678,39.0955 -94.8802,39.0808 -94.6148,39.1764 -94.6271,39.4504 -94.4780,39.5963 -94.2692,39.7811</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 17</DESC>
      <ActiveAt>05/20/2014 6:50:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-85.9277,39.3777 -85.9658,39.4307 -85.9134,39.5046 -85.9107,39.5838 -85.9610,39.6475 -86.0609,39.6664 -86.1475,39.6826 -86.2256,39.7103 -86.3116,39.6702 -86.4083,39.7515 -86.4773,39.6854 -86.5803,39.6870 -86.6211,39.6158 -86.6192,39.5358 -86.7591,39.5203 -86.7499,39.4448 -86.7856,39.3777 -86.7601,39.3091 -86.7055,39.2522 -86.6964,39.1800 -86.6389,39.1260 -86.5270,39.1298 -86.4937,39.0397 -86.3966,39.0492 -86.3116,39.0217 -86.2392,39.0977 -86.1569,39.0904 -86.0437,39.0693 -86.0520,39.1781 -85.9448,39.1892 -85.9706,39.2691 -85.8722,39.3105 -85.9277,39.3777</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 18</DESC>
      <ActiveAt>05/20/2014 7:48:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-83.7402,36.8610 -83.7807,36.9308 -83.7361,37.0198 -83.7654,37.1013 -83.8629,37.1461 -83.9855,37.1483 -83.9860,37.3082 -84.1158,37.2912 -84.2220,37.3381 -84.3202,37.2287 -84.4328,37.2641 -84.4895,37.1782 -84.6691,37.2318 -84.6293,37.0896 -84.7907,37.0749 -84.7610,36.9761 -84.7471,36.8975 -84.7496,36.8245 -84.7623,36.7457 -84.6877,36.6881 -84.6584,36.6149 -84.6714,36.4883 -84.5252,36.4964 -84.4451,36.4307 -84.3402,36.3867 -84.2205,36.3603 -84.1330,36.4852 -84.0500,36.5216 -83.9655,36.5521 -83.8671,36.5791 -83.7477,36.6120 -83.7942,36.7202 -83.6116,36.7662 -83.7402,36.8610</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 19</DESC>
      <ActiveAt>05/20/2014 8:25:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-89.8353,34.7644 -89.9754,34.8622 -90.0030,34.9602 -90.0137,35.0797 -90.1500,35.1293 -90.2263,35.2383 -90.3365,35.3639 -90.5192,35.2433 -90.6716,35.3214 -90.7754,35.1940 -90.9950,35.2660 -91.1392,35.1916 -91.2376,35.0813 -91.2886,34.9551 -91.3357,34.8299 -91.3158,34.7006 -91.1973,34.5974 -91.2028,34.4637 -91.1062,34.3613 -90.9630,34.2991 -90.8558,34.1798 -90.6780,34.1776 -90.5105,34.1622 -90.3754,34.2727 -90.2674,34.3501 -90.0809,34.3369 -89.9555,34.4151 -90.0053,34.5695 -89.8434,34.6443 -89.8353,34.7644</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 20</DESC>
      <ActiveAt>05/20/2014 9:10:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-91.4317,36.6087 -91.5453,36.6903 -91.6222,36.7536 -91.5739,36.8695 -91.6981,36.9024 -91.7728,36.9643 -91.8360,37.0760 -91.9741,37.0453 -92.0908,37.0610 -92.1907,36.9941 -92.2988,36.9816 -92.4532,36.9985 -92.5287,36.9176 -92.6049,36.8410 -92.5200,36.7195 -92.6616,36.6557 -92.5383,36.5714 -92.6428,36.4683 -92.4962,36.4229 -92.4176,36.3733 -92.4344,36.2377 -92.3121,36.2150 -92.2227,36.1282 -92.0844,36.2540 -91.9749,36.1764 -91.8818,36.2366 -91.7839,36.2667 -91.6635,36.2871 -91.5839,36.3533 -91.4816,36.4175 -91.5904,36.5343 -91.4317,36.6087</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 21</DESC>
      <ActiveAt>05/20/2014 10:33:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-84.3817,38.4891 -84.3119,38.5733 -84.4874,38.6085 -84.5041,38.6732 -84.5497,38.7296 -84.5802,38.8139 -84.6692,38.8477 -84.7607,38.8822 -84.8623,38.8249 -84.9719,38.9127 -85.0360,38.8117 -85.1044,38.7678 -85.2032,38.7513 -85.2903,38.7090 -85.3795,38.6539 -85.3222,38.5594 -85.3003,38.4891 -85.3260,38.4181 -85.3629,38.3296 -85.2331,38.2985 -85.2043,38.2260 -85.1699,38.1350 -85.0723,38.0991 -84.9605,38.1093 -84.8623,38.1620 -84.7607,38.0963 -84.6830,38.1561 -84.5663,38.1483 -84.5676,38.2624 -84.4731,38.2891 -84.4793,38.3670 -84.3450,38.4099 -84.3817,38.4891</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flood</TYPE><SUB_TYPE>Watch</SUB_TYPE>
      <DESC>Flood Watch issued for demo zone 22</DESC>
      <ActiveAt>05/20/2014 11:20:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-92.0807,37.5281 -91.8693,37.8345 -92.2228,38.0063 -92.3827,38.3021 -92.8079,38.2072 -93.1778,38.4625 -93.4023,38.1127 -93.7885,38.0606 -93.8040,37.7634 -93.8569,37.5281 -94.0630,37.2203 -93.9052,36.9204 -93.5519,36.7443 -93.1761,36.6009 -92.7871,36.7580 -92.4237,36.8088 -92.0318,36.9267 -92.0194,37.2638 -92.0807,37.5281</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 23</DESC>
      <ActiveAt>05/20/2014 1:56:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-93.5587,35.7083 -93.6969,35.8599 -93.6510,36.0323 -93.6563,36.2169 -93.8998,36.2940 -94.1275,36.3355 -94.2534,36.4438 -94.3723,36.5953 -94.5996,36.5540 -94.7882,36.5425 -94.9929,36.7741 -95.2418,36.8131 -95.3143,36.4733 -95.4738,36.4097 -95.7244,36.4155 -95.9710,36.3627 -95.9715,36.1635 -96.1135,36.0346 -96.1421,35.8706 -96.2484,35.7083 -96.2905,35.5270 -96.0374,35.4022 -95.9110,35.2783 -95.8893,35.1028 -95.7393,34.9886 -95.5699,34.8938 -95.3858,34.8178 -95.2426,34.6008 -94.9658,34.8942 -94.7911,34.9015 -94.5882,34.8278 -94.4443,34.9477 -94.1389,34.8380 -94.0661,35.0298 -93.9534,35.1547 -93.8399,35.2761 -93.4934,35.3426 -93.6590,35.5518 -93.5587,35.7083</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
  <gml:featureMember>
    <WAYS>
      <Action>NEW</Action><TYPE>Flash Flood</TYPE><SUB_TYPE>Warning</SUB_TYPE>
      <DESC>Flash Flood Warning issued for demo zone 24</DESC>
      <ActiveAt>05/20/2014 2:43:00 PM</ActiveAt>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-88.7287,36.4102 -88.6561,36.7521 -88.8216,37.1084 -89.3646,37.0874 -89.7292,37.2481 -90.2089,37.3009 -90.4614,36.9734 -90.5957,36.6862 -90.8536,36.4102 -90.9020,36.0365 -90.5064,35.8124 -90.1341,35.6584 -89.7292,35.4849 -89.2586,35.5361 -88.8804,35.7573 -88.7461,36.0969 -88.7287,36.4102</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </WAYS>
  </gml:featureMember>
</gml:collection>
