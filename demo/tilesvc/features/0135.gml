<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>Special Security</REPORT_TYPE>
      <LABEL>Washington DC</LABEL>
      <ID>4/1000</ID>
      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>
      <ALTITUDE>18000</ALTITUDE>
      <RADIUS>15</RADIUS>
      <SHAPE>CIRCLE</SHAPE>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-77.0400</gml:X><gml:Y>38.8500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </TFR>
  </gml:featureMember>
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>Stadium</REPORT_TYPE>
      <LABEL>Busch Stadium, St. Louis</LABEL>
      <ID>4/1037</ID>
      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>
      <ALTITUDE>3000</ALTITUDE>
      <RADIUS>3</RADIUS>
      <SHAPE>CIRCLE</SHAPE>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-90.1900</gml:X><gml:Y>38.6200</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </TFR>
  </gml:featureMember>
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>Stadium</REPORT_TYPE>
      <LABEL>Soldier Field, Chicago</LABEL>
      <ID>4/1074</ID>
      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>
      <ALTITUDE>3000</ALTITUDE>
      <RADIUS>3</RADIUS>
      <SHAPE>CIRCLE</SHAPE>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-87.6200</gml:X><gml:Y>41.8600</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </TFR>
  </gml:featureMember>
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>VIP</REPORT_TYPE>
      <LABEL>Springfield, IL</LABEL>
      <ID>4/1111</ID>
      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>
      <ALTITUDE>17999</ALTITUDE>
      <RADIUS>10</RADIUS>
      <SHAPE>CIRCLE</SHAPE>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-89.6500</gml:X><gml:Y>39.8000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </TFR>
  </gml:featureMember>
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>Hazards</REPORT_TYPE>
      <LABEL>Wildfire near Flagstaff</LABEL>
      <ID>4/1148</ID>
      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>
      <ALTITUDE>12000</ALTITUDE>
      <RADIUS>5</RADIUS>
      <SHAPE>CIRCLE</SHAPE>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-111.6500</gml:X><gml:Y>35.2000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </TFR>
  </gml:featureMember>
  <gml:featureMember>
    <TFR>
      <REPORT_TYPE>Presidential</REPORT_TYPE>
      <LABEL>Chicago, IL</LABEL>
      <ID>4/2222</ID>
      <START_TIME>2014-05-21 14:00 UTC</START_TIME>
      <ALTITUDE>18000</ALTITUDE>
      <SHAPE>POLYGON</SHAPE>
      <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-87.156,41.850 -87.327,42.033 -87.461,42.226 -87.750,42.271 -87.983,42.152 -88.228,42.057 -88.276,41.850 -88.165,41.670 -88.000,41.525 -87.750,41.417 -87.523,41.555 -87.311,41.660</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
    </TFR>
  </gml:featureMember>
</gml:collection>
