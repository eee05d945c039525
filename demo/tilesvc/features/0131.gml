<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>CNVC</hazard_type>
        <type></type>
        <last_update_time>20/1703Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>CNVC expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>NE</direction>
        <speed>13</speed>
        <base_flight_level>180</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <coverage>SCT</coverage>
        <LABEL>C1</LABEL>
        <signature>KZJ-3901</signature>
        <outlook>Improving</outlook>
        <turb_type></turb_type>
        <turb_value>4</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-94.545,35.500 -94.753,36.312 -95.768,36.942 -97.228,36.934 -98.240,36.309 -98.701,35.500 -98.394,34.619 -97.259,34.004 -95.883,34.285 -94.532,34.585</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <type>MOD</type>
        <last_update_time>20/1721Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>MOD expected within the area, continuing beyond 22Z.</discussion>
        <intensity>SEV</intensity>
        <direction>SE</direction>
        <speed>16</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>300</top_flight_level>
        <coverage>WDSPR</coverage>
        <LABEL>T2</LABEL>
        <signature>KZJ-4419</signature>
        <outlook>Improving</outlook>
        <turb_type>CAT</turb_type>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-85.857,43.000 -86.024,43.919 -87.392,44.197 -88.670,44.321 -89.577,43.734 -90.151,43.000 -89.917,42.109 -88.733,41.556 -87.286,41.593 -86.171,42.150</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>ICNG</hazard_type>
        <type>MOD</type>
        <last_update_time>20/1710Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>MOD expected within the area, continuing beyond 22Z.</discussion>
        <intensity>SEV</intensity>
        <direction>NE</direction>
        <speed>21</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>350</top_flight_level>
        <coverage>SCT</coverage>
        <LABEL>I3</LABEL>
        <signature>KZJ-6012</signature>
        <outlook>Continuing</outlook>
        <turb_type></turb_type>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-81.512,45.500 -82.384,46.251 -83.390,46.701 -84.591,46.664 -85.862,46.366 -86.261,45.500 -85.560,44.775 -84.718,44.085 -83.324,44.168 -82.125,44.628</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>VASH</hazard_type>
        <type></type>
        <last_update_time>20/1744Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>VASH expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>28</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>V4</LABEL>
        <signature>KZJ-9791</signature>
        <outlook>Improving</outlook>
        <turb_type></turb_type>
        <turb_value>4</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-150.894,60.500 -151.243,61.317 -152.279,61.920 -153.661,61.801 -154.978,61.420 -155.215,60.500 -154.609,59.752 -153.609,59.300 -152.399,59.315 -151.412,59.761</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>BLDU</hazard_type>
        <type></type>
        <last_update_time>20/1743Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>BLDU expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>14</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>350</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>B5</LABEL>
        <signature>KZJ-6649</signature>
        <outlook>Worsening</outlook>
        <turb_type></turb_type>
        <turb_value>6</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-100.727,33.000 -101.465,33.714 -102.234,34.509 -103.675,34.330 -104.877,33.873 -105.205,33.000 -104.714,32.203 -103.729,31.565 -102.273,31.567 -101.386,32.249</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>OZNE</hazard_type>
        <type></type>
        <last_update_time>20/1748Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>OZNE expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>16</speed>
        <base_flight_level>240</base_flight_level>
        <top_flight_level>350</top_flight_level>
        <coverage>WDSPR</coverage>
        <LABEL>O6</LABEL>
        <signature>KZJ-7738</signature>
        <outlook>Continuing</outlook>
        <turb_type></turb_type>
        <turb_value>6</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-115.648,34.500 -116.065,35.400 -117.385,35.711 -118.758,35.993 -119.957,35.410 -120.358,34.500 -119.882,33.625 -118.730,33.063 -117.419,33.356 -116.472,33.789</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>SPEC</hazard_type>
        <type>Mountain wave</type>
        <last_update_time>20/1728Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>Mountain wave expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>37</speed>
        <base_flight_level>240</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <coverage>SCT</coverage>
        <LABEL>S7</LABEL>
        <signature>KZJ-7404</signature>
        <outlook>Worsening</outlook>
        <turb_type></turb_type>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-104.348,39.500 -104.734,40.321 -105.813,40.852 -107.197,40.874 -108.467,40.415 -108.845,39.500 -108.172,38.722 -107.256,38.012 -105.824,38.169 -104.486,38.563</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
  <gml:featureMember>
    <EnrouteHazard>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <type>SEV</type>
        <last_update_time>20/1712Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>SEV expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>SE</direction>
        <speed>28</speed>
        <base_flight_level>180</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>T8</LABEL>
        <signature>KZJ-2052</signature>
        <outlook>Worsening</outlook>
        <turb_type>CAT</turb_type>
        <turb_value>4</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-108.101,41.000 -108.362,41.762 -109.391,42.199 -110.748,42.474 -111.817,41.845 -111.959,41.000 -111.582,40.264 -110.745,39.532 -109.310,39.641 -108.431,40.270</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </EnrouteHazard>
  </gml:featureMember>
</gml:collection>
