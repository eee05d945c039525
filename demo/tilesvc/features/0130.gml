<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <Sigmet>
      <HAZARD>
        <hazard_type>CNVC</hazard_type>
        <type></type>
        <last_update_time>20/1759Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>CNVC expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>12</speed>
        <base_flight_level>180</base_flight_level>
        <top_flight_level>300</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>C1</LABEL>
        <signature>KZJ-7329</signature>
        <outlook>Continuing</outlook>
        <turb_type></turb_type>
        <turb_value>3</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-90.955,33.500 -91.736,34.362 -93.000,34.873 -94.278,34.371 -94.851,33.500 -94.451,32.511 -93.000,32.369 -91.504,32.480</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </Sigmet>
  </gml:featureMember>
  <gml:featureMember>
    <Sigmet>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <type></type>
        <last_update_time>20/1738Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>TURB expected within the area, continuing beyond 22Z.</discussion>
        <intensity>LGT</intensity>
        <direction>NE</direction>
        <speed>32</speed>
        <base_flight_level>240</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <coverage>WDSPR</coverage>
        <LABEL>T2</LABEL>
        <signature>KZJ-1308</signature>
        <outlook>Improving</outlook>
        <turb_type>CAT</turb_type>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-77.134,38.000 -77.514,39.013 -79.000,39.276 -80.303,38.888 -80.719,38.000 -80.405,37.042 -79.000,36.607 -77.627,37.064</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </Sigmet>
  </gml:featureMember>
  <gml:featureMember>
    <Sigmet>
      <HAZARD>
        <hazard_type>ICNG</hazard_type>
        <type></type>
        <last_update_time>20/1707Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>ICNG expected within the area, continuing beyond 22Z.</discussion>
        <intensity>SEV</intensity>
        <direction>NE</direction>
        <speed>18</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>350</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>I3</LABEL>
        <signature>KZJ-1118</signature>
        <outlook>Continuing</outlook>
        <turb_type></turb_type>
        <turb_value>3</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-97.814,46.500 -98.684,47.397 -100.000,47.655 -101.455,47.492 -101.750,46.500 -101.202,45.680 -100.000,45.305 -98.648,45.578</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </Sigmet>
  </gml:featureMember>
  <gml:featureMember>
    <Sigmet>
      <HAZARD>
        <hazard_type>VASH</hazard_type>
        <type></type>
        <last_update_time>20/1756Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>VASH expected within the area, continuing beyond 22Z.</discussion>
        <intensity>MOD</intensity>
        <direction>E</direction>
        <speed>38</speed>
        <base_flight_level>100</base_flight_level>
        <top_flight_level>300</top_flight_level>
        <coverage>SCT</coverage>
        <LABEL>V4</LABEL>
        <signature>KZJ-4799</signature>
        <outlook>Worsening</outlook>
        <turb_type></turb_type>
        <turb_value>6</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-153.857,58.000 -154.667,58.909 -156.000,59.281 -157.383,58.943 -157.807,58.000 -157.170,57.202 -156.000,56.677 -154.599,57.045</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </Sigmet>
  </gml:featureMember>
  <gml:featureMember>
    <Sigmet>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <type></type>
        <last_update_time>20/1759Z</last_update_time>
        <start_time>20/1800Z</start_time>
        <end_time>20/2200Z</end_time>
        <discussion>TURB expected within the area, continuing beyond 22Z.</discussion>
        <intensity>SEV</intensity>
        <direction>SE</direction>
        <speed>34</speed>
        <base_flight_level>240</base_flight_level>
        <top_flight_level>300</top_flight_level>
        <coverage>ISOL</coverage>
        <LABEL>T5</LABEL>
        <signature>KZJ-8566</signature>
        <outlook>Worsening</outlook>
        <turb_type>CAT</turb_type>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-117.933,44.000 -118.678,44.901 -120.000,45.380 -121.222,44.833 -122.091,44.000 -121.330,43.093 -120.000,42.739 -118.815,43.192</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </Sigmet>
  </gml:featureMember>
</gml:collection>
