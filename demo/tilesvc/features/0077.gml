<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <BUOY>
      <ID>44013</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Boston 16 NM East of Boston</NAME>
      <DATE>May 20, 2014</DATE><TIME>12:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>77.3</TEMP><FEELSLIKE>*</FEELSLIKE><DEWPT>*</DEWPT><HUMIDITY>86</HUMIDITY>
      <WIND_SPD>9.6</WIND_SPD><WIND_DIR>186</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>6.6</GUST_SPD>
      <PRESSURE>*</PRESSURE><VISIBILITY>14828</VISIBILITY><WATER_TEMP>72.5</WATER_TEMP>
      <WAVE_HT>1.9</WAVE_HT><WAVE_PD>8</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-70.6500</gml:X><gml:Y>42.3500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>44005</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Gulf of Maine</NAME>
      <DATE>May 20, 2014</DATE><TIME>13:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>49.4</TEMP><FEELSLIKE>68.6</FEELSLIKE><DEWPT>*</DEWPT><HUMIDITY>59</HUMIDITY>
      <WIND_SPD>1.9</WIND_SPD><WIND_DIR>79</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>5.1</GUST_SPD>
      <PRESSURE>*</PRESSURE><VISIBILITY>5356</VISIBILITY><WATER_TEMP>78.3</WATER_TEMP>
      <WAVE_HT>*</WAVE_HT><WAVE_PD>12</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-69.1300</gml:X><gml:Y>43.2000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>44008</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Nantucket 54 NM Southeast</NAME>
      <DATE>May 20, 2014</DATE><TIME>14:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>74.4</TEMP><FEELSLIKE>75.8</FEELSLIKE><DEWPT>47.5</DEWPT><HUMIDITY>*</HUMIDITY>
      <WIND_SPD>7.9</WIND_SPD><WIND_DIR>299</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>17.2</GUST_SPD>
      <PRESSURE>1003.6</PRESSURE><VISIBILITY>3964</VISIBILITY><WATER_TEMP>76.3</WATER_TEMP>
      <WAVE_HT>2.8</WAVE_HT><WAVE_PD>8</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-69.2500</gml:X><gml:Y>40.5000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>44025</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Long Island 30 NM South</NAME>
      <DATE>May 20, 2014</DATE><TIME>15:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>53.1</TEMP><FEELSLIKE>43.8</FEELSLIKE><DEWPT>42.1</DEWPT><HUMIDITY>60</HUMIDITY>
      <WIND_SPD>11.3</WIND_SPD><WIND_DIR>*</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>4.2</GUST_SPD>
      <PRESSURE>1011.5</PRESSURE><VISIBILITY>5040</VISIBILITY><WATER_TEMP>*</WATER_TEMP>
      <WAVE_HT>2.6</WAVE_HT><WAVE_PD>8</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-73.1600</gml:X><gml:Y>40.2500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>44017</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Montauk Point</NAME>
      <DATE>May 20, 2014</DATE><TIME>16:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>50.1</TEMP><FEELSLIKE>44.8</FEELSLIKE><DEWPT>58.7</DEWPT><HUMIDITY>85</HUMIDITY>
      <WIND_SPD>*</WIND_SPD><WIND_DIR>81</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>9.1</GUST_SPD>
      <PRESSURE>1004.0</PRESSURE><VISIBILITY>5386</VISIBILITY><WATER_TEMP>69.1</WATER_TEMP>
      <WAVE_HT>4.4</WAVE_HT><WAVE_PD>*</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-72.0500</gml:X><gml:Y>40.6900</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>44009</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Delaware Bay 26 NM Southeast</NAME>
      <DATE>May 20, 2014</DATE><TIME>17:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>66.5</TEMP><FEELSLIKE>62.6</FEELSLIKE><DEWPT>56.8</DEWPT><HUMIDITY>74</HUMIDITY>
      <WIND_SPD>7.2</WIND_SPD><WIND_DIR>215</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>9.6</GUST_SPD>
      <PRESSURE>1009.8</PRESSURE><VISIBILITY>5748</VISIBILITY><WATER_TEMP>57.8</WATER_TEMP>
      <WAVE_HT>1.3</WAVE_HT><WAVE_PD>5</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-74.7000</gml:X><gml:Y>38.4600</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>41001</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>East Hatteras</NAME>
      <DATE>May 20, 2014</DATE><TIME>18:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>64.0</TEMP><FEELSLIKE>44.2</FEELSLIKE><DEWPT>43.2</DEWPT><HUMIDITY>58</HUMIDITY>
      <WIND_SPD>10.4</WIND_SPD><WIND_DIR>217</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>8.9</GUST_SPD>
      <PRESSURE>1015.6</PRESSURE><VISIBILITY>10502</VISIBILITY><WATER_TEMP>*</WATER_TEMP>
      <WAVE_HT>3.6</WAVE_HT><WAVE_PD>11</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-72.7000</gml:X><gml:Y>34.7000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>42040</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Luke Offshore Test Platform</NAME>
      <DATE>May 20, 2014</DATE><TIME>19:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>*</TEMP><FEELSLIKE>79.7</FEELSLIKE><DEWPT>49.8</DEWPT><HUMIDITY>84</HUMIDITY>
      <WIND_SPD>13.7</WIND_SPD><WIND_DIR>63</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>10.9</GUST_SPD>
      <PRESSURE>1016.1</PRESSURE><VISIBILITY>15531</VISIBILITY><WATER_TEMP>79.0</WATER_TEMP>
      <WAVE_HT>4.4</WAVE_HT><WAVE_PD>9</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-88.2000</gml:X><gml:Y>29.2000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>42019</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Freeport 60 NM South</NAME>
      <DATE>May 20, 2014</DATE><TIME>12:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>65.7</TEMP><FEELSLIKE>75.5</FEELSLIKE><DEWPT>35.2</DEWPT><HUMIDITY>84</HUMIDITY>
      <WIND_SPD>5.7</WIND_SPD><WIND_DIR>319</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>*</GUST_SPD>
      <PRESSURE>*</PRESSURE><VISIBILITY>3315</VISIBILITY><WATER_TEMP>79.6</WATER_TEMP>
      <WAVE_HT>0.5</WAVE_HT><WAVE_PD>13</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-95.3500</gml:X><gml:Y>27.9000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>42036</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>West Tampa</NAME>
      <DATE>May 20, 2014</DATE><TIME>13:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>64.8</TEMP><FEELSLIKE>61.0</FEELSLIKE><DEWPT>39.6</DEWPT><HUMIDITY>61</HUMIDITY>
      <WIND_SPD>9.5</WIND_SPD><WIND_DIR>306</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>14.0</GUST_SPD>
      <PRESSURE>1012.4</PRESSURE><VISIBILITY>17884</VISIBILITY><WATER_TEMP>51.1</WATER_TEMP>
      <WAVE_HT>*</WAVE_HT><WAVE_PD>8</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-84.5000</gml:X><gml:Y>28.5000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>46026</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>San Francisco 18 NM West</NAME>
      <DATE>May 20, 2014</DATE><TIME>14:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>54.0</TEMP><FEELSLIKE>43.4</FEELSLIKE><DEWPT>56.3</DEWPT><HUMIDITY>88</HUMIDITY>
      <WIND_SPD>5.6</WIND_SPD><WIND_DIR>343</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>16.5</GUST_SPD>
      <PRESSURE>1006.5</PRESSURE><VISIBILITY>9068</VISIBILITY><WATER_TEMP>66.0</WATER_TEMP>
      <WAVE_HT>*</WAVE_HT><WAVE_PD>5</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.8000</gml:X><gml:Y>37.7500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
  <gml:featureMember>
    <BUOY>
      <ID>46050</ID><STATUS>1</STATUS><TYPE>buoy</TYPE><NAME>Stonewall Bank</NAME>
      <DATE>May 20, 2014</DATE><TIME>15:50:00 UTC</TIME><ELEVATION>0</ELEVATION>
      <TEMP>46.5</TEMP><FEELSLIKE>43.9</FEELSLIKE><DEWPT>47.7</DEWPT><HUMIDITY>94</HUMIDITY>
      <WIND_SPD>4.5</WIND_SPD><WIND_DIR>290</WIND_DIR><WIND_VAR>0</WIND_VAR><GUST_SPD>14.9</GUST_SPD>
      <PRESSURE>1009.6</PRESSURE><VISIBILITY>17802</VISIBILITY><WATER_TEMP>67.4</WATER_TEMP>
      <WAVE_HT>2.1</WAVE_HT><WAVE_PD>*</WAVE_PD>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-124.5000</gml:X><gml:Y>44.6000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </BUOY>
  </gml:featureMember>
</gml:collection>
