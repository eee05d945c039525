<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>GFDL</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.9560,20.4500 -71.6242,21.4000 -73.4044,22.4500 -75.2967,23.6000 -77.3011,24.8500 -79.4176,26.2000 -81.6462,27.6500 -83.9869,29.2000 -86.4396,30.8500 -89.0045,32.6000 -91.6814,34.4500 -94.4704,36.4000 -97.3715,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>GFDN</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.9414,20.4500 -71.5657,21.4000 -73.2728,22.4500 -75.0628,23.6000 -76.9356,24.8500 -78.8912,26.2000 -80.9297,27.6500 -83.0510,29.2000 -85.2552,30.8500 -87.5422,32.6000 -89.9121,34.4500 -92.3648,36.4000 -94.9003,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>HWRF</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.9260,20.4500 -71.5042,21.4000 -73.1344,22.4500 -74.8168,23.6000 -76.5512,24.8500 -78.3378,26.2000 -80.1764,27.6500 -82.0671,29.2000 -84.0099,30.8500 -86.0049,32.6000 -88.0519,34.4500 -90.1510,36.4000 -92.3022,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>ECMWF</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.9161,20.4500 -71.4645,21.4000 -73.0451,22.4500 -74.6580,23.6000 -76.3032,24.8500 -77.9806,26.2000 -79.6902,27.6500 -81.4321,29.2000 -83.2062,30.8500 -85.0126,32.6000 -86.8513,34.4500 -88.7222,36.4000 -90.6254,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>GFS</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.8991,20.4500 -71.3962,21.4000 -72.8916,22.4500 -74.3850,23.6000 -75.8766,24.8500 -77.3662,26.2000 -78.8541,27.6500 -80.3400,29.2000 -81.8241,30.8500 -83.3062,32.6000 -84.7866,34.4500 -86.2650,36.4000 -87.7415,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>TVCN</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.8843,20.4500 -71.3371,21.4000 -72.7586,22.4500 -74.1486,23.6000 -75.5071,24.8500 -76.8343,26.2000 -78.1300,27.6500 -79.3943,29.2000 -80.6271,30.8500 -81.8286,32.6000 -82.9986,34.4500 -84.1371,36.4000 -85.2443,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>TCON</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.8689,20.4500 -71.2757,21.4000 -72.6204,22.4500 -73.9029,23.6000 -75.1232,24.8500 -76.2814,26.2000 -77.3775,27.6500 -78.4114,29.2000 -79.3832,30.8500 -80.2928,32.6000 -81.1403,34.4500 -81.9257,36.4000 -82.6489,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>NHC_LBAR</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.8552,20.4500 -71.2208,21.4000 -72.4968,22.4500 -73.6832,23.6000 -74.7801,24.8500 -75.7873,26.2000 -76.7049,27.6500 -77.5330,29.2000 -78.2714,30.8500 -78.9203,32.6000 -79.4796,34.4500 -79.9492,36.4000 -80.3293,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
  <gml:featureMember>
    <WxFeature>
      <storm_numb>AL04</storm_numb><storm_name>Demo</storm_name><report_typ>BAMM</report_typ>
      <first_vali>2014-05-20 12:00</first_vali><last_valid>2014-05-25 12:00</last_valid>
      <gml:lineStringProperty><gml:LineString><gml:coordinates cs="," ts=" ">-68.4000,19.6000 -69.8473,20.4500 -71.1892,21.4000 -72.4256,22.4500 -73.5566,23.6000 -74.5822,24.8500 -75.5024,26.2000 -76.3172,27.6500 -77.0265,29.2000 -77.6304,30.8500 -78.1289,32.6000 -78.5220,34.4500 -78.8096,36.4000 -78.9918,38.4500</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </WxFeature>
  </gml:featureMember>
</gml:collection>
