<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS1 CONV FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>16</speed_kts>
      <direction_deg>267</direction_deg>
      <lower_level>FL180</lower_level>
      <upper_level>FL350</upper_level>
      <phenomenon>CONV</phenomenon>
      <gml:polygonProperty><gml:coordinates>-93.492,30.500 -93.689,31.418 -95.000,31.753 -96.196,31.337 -96.871,30.500 -96.132,29.708 -95.000,29.221 -93.600,29.520</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS2 DUST FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>11</speed_kts>
      <direction_deg>179</direction_deg>
      <lower_level>FL180</lower_level>
      <upper_level>FL300</upper_level>
      <phenomenon>DUST</phenomenon>
      <gml:polygonProperty><gml:coordinates>-102.335,31.500 -102.924,32.254 -104.000,32.592 -105.201,32.341 -105.966,31.500 -105.329,30.570 -104.000,30.141 -102.674,30.571</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS3 ICING FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>16</speed_kts>
      <direction_deg>354</direction_deg>
      <lower_level>FL100</lower_level>
      <upper_level>FL450</upper_level>
      <phenomenon>ICING</phenomenon>
      <gml:polygonProperty><gml:coordinates>-69.144,46.000 -69.590,46.987 -71.000,47.150 -72.162,46.814 -72.615,46.000 -72.301,45.089 -71.000,44.606 -69.650,45.055</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS4 SAND FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>24</speed_kts>
      <direction_deg>28</direction_deg>
      <lower_level>FL000</lower_level>
      <upper_level>FL450</upper_level>
      <phenomenon>SAND</phenomenon>
      <gml:polygonProperty><gml:coordinates>-110.281,34.500 -110.859,35.299 -112.000,35.771 -113.207,35.345 -113.521,34.500 -113.216,33.649 -112.000,33.376 -110.683,33.578</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS5 WINDS FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>25</speed_kts>
      <direction_deg>166</direction_deg>
      <lower_level>FL180</lower_level>
      <upper_level>FL350</upper_level>
      <phenomenon>WINDS</phenomenon>
      <gml:polygonProperty><gml:coordinates>-98.071,41.500 -98.908,42.264 -100.000,42.789 -101.304,42.413 -101.784,41.500 -101.360,40.548 -100.000,40.437 -98.663,40.564</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS6 TURB FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>31</speed_kts>
      <direction_deg>147</direction_deg>
      <lower_level>FL000</lower_level>
      <upper_level>FL450</upper_level>
      <phenomenon>TURB</phenomenon>
      <gml:polygonProperty><gml:coordinates>-84.008,39.000 -84.647,39.947 -86.000,40.385 -87.287,39.901 -87.543,39.000 -87.237,38.134 -86.000,37.915 -84.738,38.116</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS7 VIS FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>21</speed_kts>
      <direction_deg>61</direction_deg>
      <lower_level>FL100</lower_level>
      <upper_level>FL350</upper_level>
      <phenomenon>VIS</phenomenon>
      <gml:polygonProperty><gml:coordinates>-121.016,40.000 -121.818,40.827 -123.000,41.063 -124.150,40.805 -124.911,40.000 -124.148,39.196 -123.000,38.915 -121.631,39.042</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
  <gml:featureMember>
    <SIGMET>
      <active_at>2014-05-20T18:00:00+00:00</active_at>
      <expire_at>2014-05-20T22:00:00+00:00</expire_at>
      <data>WS8 VA FCST WI AREA, MOV E 20KT. NC.</data>
      <speed_kts>25</speed_kts>
      <direction_deg>315</direction_deg>
      <lower_level>FL180</lower_level>
      <upper_level>FL450</upper_level>
      <phenomenon>VA</phenomenon>
      <gml:polygonProperty><gml:coordinates>-148.168,61.500 -148.928,62.250 -150.000,62.777 -151.378,62.465 -151.839,61.500 -151.388,60.528 -150.000,60.141 -148.914,60.740</gml:coordinates></gml:polygonProperty>
    </SIGMET>
  </gml:featureMember>
</gml:collection>
