<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8443970</SITE_ID><NAME>Boston</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-71.0500</gml:X><gml:Y>42.3500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 01:05 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>5.3</HEIGHT_0><TIME_1>May 20, 2014 07:17 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>0.4</HEIGHT_1><TIME_2>May 20, 2014 13:29 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>7.3</HEIGHT_2><TIME_3>May 20, 2014 19:41 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>0.5</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8452660</SITE_ID><NAME>Newport</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-71.3300</gml:X><gml:Y>41.5000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 00:38 UTC</TIME_0><TYPE_0>Low</TYPE_0><HEIGHT_0>0.0</HEIGHT_0><TIME_1>May 20, 2014 06:50 UTC</TIME_1><TYPE_1>High</TYPE_1><HEIGHT_1>4.1</HEIGHT_1><TIME_2>May 20, 2014 13:02 UTC</TIME_2><TYPE_2>Low</TYPE_2><HEIGHT_2>-0.3</HEIGHT_2><TIME_3>May 20, 2014 19:14 UTC</TIME_3><TYPE_3>High</TYPE_3><HEIGHT_3>7.5</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8518750</SITE_ID><NAME>The Battery</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-74.0100</gml:X><gml:Y>40.7000</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 02:23 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>2.8</HEIGHT_0><TIME_1>May 20, 2014 08:35 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>0.7</HEIGHT_1><TIME_2>May 20, 2014 14:47 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>3.1</HEIGHT_2><TIME_3>May 20, 2014 20:59 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>-0.4</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8557380</SITE_ID><NAME>Lewes</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-75.1200</gml:X><gml:Y>38.7800</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 04:58 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>5.7</HEIGHT_0><TIME_1>May 20, 2014 11:10 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>0.7</HEIGHT_1><TIME_2>May 20, 2014 17:22 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>7.6</HEIGHT_2><TIME_3>May 20, 2014 23:34 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>-0.5</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8638610</SITE_ID><NAME>Sewells Point</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-76.3300</gml:X><gml:Y>36.9500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 00:13 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>3.7</HEIGHT_0><TIME_1>May 20, 2014 06:25 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>-0.6</HEIGHT_1><TIME_2>May 20, 2014 12:37 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>2.6</HEIGHT_2><TIME_3>May 20, 2014 18:49 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>0.1</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8665530</SITE_ID><NAME>Charleston</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-79.9200</gml:X><gml:Y>32.7800</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 04:55 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>4.5</HEIGHT_0><TIME_1>May 20, 2014 11:07 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>-0.1</HEIGHT_1><TIME_2>May 20, 2014 17:19 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>7.0</HEIGHT_2><TIME_3>May 20, 2014 23:31 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>1.2</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8724580</SITE_ID><NAME>Key West</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-81.8100</gml:X><gml:Y>24.5500</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 05:27 UTC</TIME_0><TYPE_0>Low</TYPE_0><HEIGHT_0>-0.2</HEIGHT_0><TIME_1>May 20, 2014 11:39 UTC</TIME_1><TYPE_1>High</TYPE_1><HEIGHT_1>5.5</HEIGHT_1><TIME_2>May 20, 2014 17:51 UTC</TIME_2><TYPE_2>Low</TYPE_2><HEIGHT_2>0.5</HEIGHT_2><TIME_3>May 21, 2014 00:03 UTC</TIME_3><TYPE_3>High</TYPE_3><HEIGHT_3>4.5</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8761724</SITE_ID><NAME>Grand Isle</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-89.9600</gml:X><gml:Y>29.2600</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 03:21 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>4.6</HEIGHT_0><TIME_1>May 20, 2014 09:33 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>1.1</HEIGHT_1><TIME_2>May 20, 2014 15:45 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>5.5</HEIGHT_2><TIME_3>May 20, 2014 21:57 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>-0.2</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>8771450</SITE_ID><NAME>Galveston Pier 21</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-94.7900</gml:X><gml:Y>29.3100</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 03:58 UTC</TIME_0><TYPE_0>Low</TYPE_0><HEIGHT_0>-0.1</HEIGHT_0><TIME_1>May 20, 2014 10:10 UTC</TIME_1><TYPE_1>High</TYPE_1><HEIGHT_1>5.5</HEIGHT_1><TIME_2>May 20, 2014 16:22 UTC</TIME_2><TYPE_2>Low</TYPE_2><HEIGHT_2>0.2</HEIGHT_2><TIME_3>May 20, 2014 22:34 UTC</TIME_3><TYPE_3>High</TYPE_3><HEIGHT_3>6.1</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>9414290</SITE_ID><NAME>San Francisco</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.4700</gml:X><gml:Y>37.8100</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 01:52 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>3.0</HEIGHT_0><TIME_1>May 20, 2014 08:04 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>0.5</HEIGHT_1><TIME_2>May 20, 2014 14:16 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>2.6</HEIGHT_2><TIME_3>May 20, 2014 20:28 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>0.6</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
  <gml:featureMember>
    <TIDE>
      <SITE_ID>1612340</SITE_ID><NAME>Honolulu</NAME>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-157.8700</gml:X><gml:Y>21.3100</gml:Y></gml:coord></gml:Point></gml:pointProperty>
      <TIME_0>May 20, 2014 00:07 UTC</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>6.6</HEIGHT_0><TIME_1>May 20, 2014 06:19 UTC</TIME_1><TYPE_1>Low</TYPE_1><HEIGHT_1>-0.0</HEIGHT_1><TIME_2>May 20, 2014 12:31 UTC</TIME_2><TYPE_2>High</TYPE_2><HEIGHT_2>3.0</HEIGHT_2><TIME_3>May 20, 2014 18:43 UTC</TIME_3><TYPE_3>Low</TYPE_3><HEIGHT_3>0.3</HEIGHT_3>
    </TIDE>
  </gml:featureMember>
</gml:collection>
