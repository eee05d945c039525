<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 1</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>09:07:22 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-119.7764</gml:X><gml:Y>32.1261</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 2</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>07:28:34 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-121.0276</gml:X><gml:Y>37.7607</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 3</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>18:39:25 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-150.9812</gml:X><gml:Y>60.3723</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 4</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>00:39:36 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.3192</gml:X><gml:Y>19.6879</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 5</REGION>
      <MAGNITUDE>2.0</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>00:13:10 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.0346</gml:X><gml:Y>45.0942</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 6</REGION>
      <MAGNITUDE>2.9</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>15:33:14 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.1336</gml:X><gml:Y>35.8475</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 7</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>05:57:49 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.1284</gml:X><gml:Y>18.6940</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 8</REGION>
      <MAGNITUDE>3.2</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>07:48:18 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.0461</gml:X><gml:Y>19.0378</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 9</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>01:14:05 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-116.4628</gml:X><gml:Y>34.0004</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 10</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>13:56:56 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-123.7600</gml:X><gml:Y>37.7390</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 11</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>03:37:47 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-147.1722</gml:X><gml:Y>62.8772</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 12</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>02:40:39 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.9057</gml:X><gml:Y>18.9085</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 13</REGION>
      <MAGNITUDE>5.7</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>10:29:56 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.9523</gml:X><gml:Y>44.5989</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 14</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>23:48:16 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.1939</gml:X><gml:Y>36.3458</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 15</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>18:16:07 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.0483</gml:X><gml:Y>18.2326</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 16</REGION>
      <MAGNITUDE>3.2</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>17:36:55 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-102.6606</gml:X><gml:Y>14.1556</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 17</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>18:03:34 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-117.4548</gml:X><gml:Y>37.2692</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 18</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>16:19:54 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.6750</gml:X><gml:Y>37.7114</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 19</REGION>
      <MAGNITUDE>2.8</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>17:24:54 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-150.9100</gml:X><gml:Y>61.7050</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 20</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>16:16:03 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-154.8620</gml:X><gml:Y>19.8875</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 21</REGION>
      <MAGNITUDE>6.8</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>17:41:18 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-111.6802</gml:X><gml:Y>45.4892</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 22</REGION>
      <MAGNITUDE>3.2</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>18:04:28 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-96.8013</gml:X><gml:Y>35.3082</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 23</REGION>
      <MAGNITUDE>2.2</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>20:51:38 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.2292</gml:X><gml:Y>18.2198</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 24</REGION>
      <MAGNITUDE>2.6</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>16:56:04 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-99.0264</gml:X><gml:Y>14.4449</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 25</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>16:01:47 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-119.8984</gml:X><gml:Y>34.7780</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 26</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>11:45:13 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-123.0709</gml:X><gml:Y>39.2887</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 27</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>15:50:41 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-151.0977</gml:X><gml:Y>62.7856</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 28</REGION>
      <MAGNITUDE>2.7</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>21:20:49 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-154.5978</gml:X><gml:Y>19.0070</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 29</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>16:54:45 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-111.3728</gml:X><gml:Y>44.3602</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 30</REGION>
      <MAGNITUDE>2.9</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>18:16:05 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-96.8045</gml:X><gml:Y>35.6063</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 31</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>18:56:18 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.2451</gml:X><gml:Y>18.6635</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 32</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>08:39:21 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-101.3531</gml:X><gml:Y>19.1742</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 33</REGION>
      <MAGNITUDE>4.6</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>10:02:11 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-119.8320</gml:X><gml:Y>34.6320</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 34</REGION>
      <MAGNITUDE>2.3</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>09:46:39 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-121.3884</gml:X><gml:Y>39.3334</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 35</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>23:45:14 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-150.0596</gml:X><gml:Y>62.8548</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 36</REGION>
      <MAGNITUDE>5.0</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>15:40:18 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.3376</gml:X><gml:Y>19.3596</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 37</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>20:05:58 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-112.4719</gml:X><gml:Y>44.1666</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 38</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>21:21:27 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.3167</gml:X><gml:Y>36.6060</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 39</REGION>
      <MAGNITUDE>4.6</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>08:18:20 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.6124</gml:X><gml:Y>18.0322</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 40</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>04:22:07 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-101.8626</gml:X><gml:Y>18.9424</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 41</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>20:07:43 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-119.9299</gml:X><gml:Y>35.0588</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 42</REGION>
      <MAGNITUDE>6.1</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>01:15:56 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-123.7701</gml:X><gml:Y>37.1970</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 43</REGION>
      <MAGNITUDE>2.6</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>18:54:03 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-149.5847</gml:X><gml:Y>61.3186</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 44</REGION>
      <MAGNITUDE>3.2</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>23:47:06 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.7312</gml:X><gml:Y>20.0626</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 45</REGION>
      <MAGNITUDE>3.6</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>15:49:13 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.8257</gml:X><gml:Y>44.4222</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 46</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>03:12:37 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-97.7303</gml:X><gml:Y>35.3732</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 47</REGION>
      <MAGNITUDE>2.7</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>09:38:42 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-67.1966</gml:X><gml:Y>17.6187</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 48</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>16:02:28 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-100.6084</gml:X><gml:Y>17.6985</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 49</REGION>
      <MAGNITUDE>2.7</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>09:31:01 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-116.2508</gml:X><gml:Y>36.5546</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 50</REGION>
      <MAGNITUDE>2.6</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>07:34:47 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-121.3695</gml:X><gml:Y>38.3969</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 51</REGION>
      <MAGNITUDE>2.2</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>10:14:04 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-150.6515</gml:X><gml:Y>57.3896</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 52</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>11:49:15 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.7567</gml:X><gml:Y>19.8244</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 53</REGION>
      <MAGNITUDE>2.0</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>11:06:07 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.5556</gml:X><gml:Y>43.0631</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 54</REGION>
      <MAGNITUDE>2.1</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>08:10:33 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-96.5432</gml:X><gml:Y>35.4190</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 55</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>13:04:50 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-65.9848</gml:X><gml:Y>17.5138</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 56</REGION>
      <MAGNITUDE>2.4</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>21:07:29 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-100.6545</gml:X><gml:Y>19.2610</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 57</REGION>
      <MAGNITUDE>2.3</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>08:43:52 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-120.6620</gml:X><gml:Y>32.1625</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 58</REGION>
      <MAGNITUDE>5.1</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>09:50:34 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.7421</gml:X><gml:Y>37.0576</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 59</REGION>
      <MAGNITUDE>3.1</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>23:35:11 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-153.2367</gml:X><gml:Y>64.9268</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 60</REGION>
      <MAGNITUDE>2.4</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>13:23:27 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-156.0602</gml:X><gml:Y>20.1051</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 61</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>22:45:29 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.1668</gml:X><gml:Y>45.2775</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 62</REGION>
      <MAGNITUDE>5.5</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>14:07:19 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-97.3294</gml:X><gml:Y>36.5180</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 63</REGION>
      <MAGNITUDE>3.6</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>12:51:57 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-64.7192</gml:X><gml:Y>18.4863</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 64</REGION>
      <MAGNITUDE>2.5</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>11:11:08 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-97.8558</gml:X><gml:Y>16.9482</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 65</REGION>
      <MAGNITUDE>2.3</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>04:17:24 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-116.2915</gml:X><gml:Y>37.1728</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 66</REGION>
      <MAGNITUDE>2.2</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>08:38:45 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-123.0736</gml:X><gml:Y>39.1962</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 67</REGION>
      <MAGNITUDE>1.5</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>12:35:38 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-152.0568</gml:X><gml:Y>63.4448</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 68</REGION>
      <MAGNITUDE>2.0</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>09:49:59 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.1989</gml:X><gml:Y>18.9290</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 69</REGION>
      <MAGNITUDE>2.7</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>03:08:53 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-111.5435</gml:X><gml:Y>44.2067</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 70</REGION>
      <MAGNITUDE>1.7</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>09:38:10 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-97.4971</gml:X><gml:Y>35.4862</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 71</REGION>
      <MAGNITUDE>2.0</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>11:35:40 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-67.2476</gml:X><gml:Y>19.3793</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 72</REGION>
      <MAGNITUDE>3.6</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>16:14:53 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-101.0757</gml:X><gml:Y>17.1066</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 73</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>23:38:27 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-117.8141</gml:X><gml:Y>35.9354</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 74</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>21:36:07 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-123.3172</gml:X><gml:Y>39.7401</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 75</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>04:45:30 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-149.1995</gml:X><gml:Y>59.4750</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 76</REGION>
      <MAGNITUDE>1.9</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>01:51:52 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-155.9252</gml:X><gml:Y>19.5100</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 77</REGION>
      <MAGNITUDE>3.8</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>13:41:29 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-110.5058</gml:X><gml:Y>44.9744</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 78</REGION>
      <MAGNITUDE>2.0</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>01:53:48 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-96.7607</gml:X><gml:Y>36.8119</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 79</REGION>
      <MAGNITUDE>4.2</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>00:53:18 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-64.5148</gml:X><gml:Y>16.7110</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 80</REGION>
      <MAGNITUDE>3.5</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>04:18:32 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.7086</gml:X><gml:Y>19.9398</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 81</REGION>
      <MAGNITUDE>4.9</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>09:55:20 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-118.7133</gml:X><gml:Y>36.3714</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 82</REGION>
      <MAGNITUDE>1.6</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>21:18:00 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.2788</gml:X><gml:Y>37.9368</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 83</REGION>
      <MAGNITUDE>2.8</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>23:30:38 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-151.9173</gml:X><gml:Y>58.7439</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 84</REGION>
      <MAGNITUDE>3.0</MAGNITUDE>
      <DATE>May 07, 2014</DATE>
      <TIME>19:47:13 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-154.8178</gml:X><gml:Y>19.1300</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 85</REGION>
      <MAGNITUDE>2.2</MAGNITUDE>
      <DATE>May 01, 2014</DATE>
      <TIME>10:42:24 UTC</TIME>
      <DATE_INDEX>4</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-109.5678</gml:X><gml:Y>44.3977</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 86</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 02, 2014</DATE>
      <TIME>23:15:54 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.1578</gml:X><gml:Y>36.4039</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 87</REGION>
      <MAGNITUDE>3.4</MAGNITUDE>
      <DATE>May 03, 2014</DATE>
      <TIME>19:24:21 UTC</TIME>
      <DATE_INDEX>3</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-64.5248</gml:X><gml:Y>17.3897</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 88</REGION>
      <MAGNITUDE>2.1</MAGNITUDE>
      <DATE>May 04, 2014</DATE>
      <TIME>16:59:02 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-98.7439</gml:X><gml:Y>15.9343</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 89</REGION>
      <MAGNITUDE>1.8</MAGNITUDE>
      <DATE>May 05, 2014</DATE>
      <TIME>07:00:13 UTC</TIME>
      <DATE_INDEX>2</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-120.1607</gml:X><gml:Y>32.3502</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
  <gml:featureMember>
    <EARTHQUAKE>
      <REGION>Demo region 90</REGION>
      <MAGNITUDE>3.2</MAGNITUDE>
      <DATE>May 06, 2014</DATE>
      <TIME>02:14:43 UTC</TIME>
      <DATE_INDEX>1</DATE_INDEX>
      <gml:pointProperty><gml:Point><gml:coord><gml:X>-122.5693</gml:X><gml:Y>39.4884</gml:Y></gml:coord></gml:Point></gml:pointProperty>
    </EARTHQUAKE>
  </gml:featureMember>
</gml:collection>
