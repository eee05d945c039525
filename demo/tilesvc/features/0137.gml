<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <TAPSArea>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <ISSUING_STATION>KZJ</ISSUING_STATION>
        <last_update_time>2014-05-20 17:16Z</last_update_time>
        <start_time>2014-05-20 18:00Z</start_time>
        <end_time>2014-05-20 22:00Z</end_time>
        <discussion>Moderate turbulence reported by 10 aircraft between the flight levels; expected to continue through the period.</discussion>
        <base_flight_level>240</base_flight_level>
        <top_flight_level>330</top_flight_level>
        <signature>TA-1</signature>
        <outlook>Continuing</outlook>
        <turb_value>4</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-87.092,40.000 -87.186,40.879 -88.439,41.151 -89.563,41.156 -90.740,40.843 -90.985,40.000 -90.549,39.250 -89.658,38.651 -88.288,38.538 -87.163,39.110</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </TAPSArea>
  </gml:featureMember>
  <gml:featureMember>
    <TAPSArea>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <ISSUING_STATION>KZJ</ISSUING_STATION>
        <last_update_time>2014-05-20 17:05Z</last_update_time>
        <start_time>2014-05-20 18:00Z</start_time>
        <end_time>2014-05-20 22:00Z</end_time>
        <discussion>Moderate turbulence reported by 7 aircraft between the flight levels; expected to continue through the period.</discussion>
        <base_flight_level>180</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <signature>TA-2</signature>
        <outlook>Improving</outlook>
        <turb_value>3</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-98.859,37.500 -99.212,38.366 -100.379,38.773 -101.664,38.862 -102.507,38.230 -102.979,37.500 -102.700,36.677 -101.741,35.980 -100.328,36.121 -99.264,36.659</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </TAPSArea>
  </gml:featureMember>
  <gml:featureMember>
    <TAPSArea>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <ISSUING_STATION>KZJ</ISSUING_STATION>
        <last_update_time>2014-05-20 17:45Z</last_update_time>
        <start_time>2014-05-20 18:00Z</start_time>
        <end_time>2014-05-20 22:00Z</end_time>
        <discussion>Moderate turbulence reported by 3 aircraft between the flight levels; expected to continue through the period.</discussion>
        <base_flight_level>280</base_flight_level>
        <top_flight_level>330</top_flight_level>
        <signature>TA-3</signature>
        <outlook>Improving</outlook>
        <turb_value>2</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-81.634,34.500 -81.681,35.381 -82.778,35.981 -84.059,35.647 -85.163,35.306 -85.721,34.500 -85.140,33.706 -84.114,33.240 -82.818,33.100 -81.712,33.634</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </TAPSArea>
  </gml:featureMember>
  <gml:featureMember>
    <TAPSArea>
      <HAZARD>
        <hazard_type>TURB</hazard_type>
        <ISSUING_STATION>KZJ</ISSUING_STATION>
        <last_update_time>2014-05-20 17:27Z</last_update_time>
        <start_time>2014-05-20 18:00Z</start_time>
        <end_time>2014-05-20 22:00Z</end_time>
        <discussion>Moderate turbulence reported by 8 aircraft between the flight levels; expected to continue through the period.</discussion>
        <base_flight_level>180</base_flight_level>
        <top_flight_level>410</top_flight_level>
        <signature>TA-4</signature>
        <outlook>Worsening</outlook>
        <turb_value>4</turb_value>
        <gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates cs="," ts=" ">-112.977,41.000 -113.462,41.745 -114.426,42.179 -115.607,42.246 -116.702,41.824 -116.831,41.000 -116.535,40.257 -115.614,39.740 -114.410,39.790 -113.179,40.118</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>
      </HAZARD>
    </TAPSArea>
  </gml:featureMember>
</gml:collection>
