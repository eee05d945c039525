<?xml version="1.0" encoding="UTF-8"?>
<gml:collection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <Track>
      <TrackID>A</TrackID>
      <FeatureID>1A</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 320 330 340 350 360 370 380 390</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>RESNO 61/20 61/30 61/40 61/50 CARPE</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-10.00,57.00 -20.00,61.00 -30.00,61.50 -40.00,61.00 -50.00,58.00 -57.00,52.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>B</TrackID>
      <FeatureID>1B</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 320 330 340 350 360 370 380 390</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>RESNO 60/20 60/30 60/40 60/50 CARPE</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-10.00,56.00 -20.00,60.00 -30.00,60.50 -40.00,60.00 -50.00,57.00 -57.00,51.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>C</TrackID>
      <FeatureID>1C</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 320 330 340 350 360 370 380 390</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>RESNO 59/20 59/30 59/40 59/50 CARPE</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-10.00,55.00 -20.00,59.00 -30.00,59.50 -40.00,59.00 -50.00,56.00 -57.00,50.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>D</TrackID>
      <FeatureID>1D</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 320 330 340 350 360 370 380 390</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>RESNO 58/20 58/30 58/40 58/50 CARPE</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-10.00,54.00 -20.00,58.00 -30.00,58.50 -40.00,58.00 -50.00,55.00 -57.00,49.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>E</TrackID>
      <FeatureID>1E</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 320 330 340 350 360 370 380 390</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>RESNO 57/20 57/30 57/40 57/50 CARPE</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-10.00,53.00 -20.00,57.00 -30.00,57.50 -40.00,57.00 -50.00,54.00 -57.00,48.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>V</TrackID>
      <FeatureID>1V</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>320 330 340 350 360 370 380 390 400</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>SCROD 50/50 50/40 50/30 50/20 BURAK</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-52.00,46.00 -40.00,50.00 -30.00,50.50 -20.00,50.00 -12.00,49.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>W</TrackID>
      <FeatureID>1W</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>320 330 340 350 360 370 380 390 400</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>SCROD 49/50 49/40 49/30 49/20 BURAK</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-52.00,45.00 -40.00,49.00 -30.00,49.50 -20.00,49.00 -12.00,48.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>X</TrackID>
      <FeatureID>1X</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>320 330 340 350 360 370 380 390 400</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>SCROD 48/50 48/40 48/30 48/20 BURAK</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-52.00,44.00 -40.00,48.00 -30.00,48.50 -20.00,48.00 -12.00,47.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>Y</TrackID>
      <FeatureID>1Y</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>320 330 340 350 360 370 380 390 400</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>SCROD 47/50 47/40 47/30 47/20 BURAK</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-52.00,43.00 -40.00,47.00 -30.00,47.50 -20.00,47.00 -12.00,46.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>Z</TrackID>
      <FeatureID>1Z</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>320 330 340 350 360 370 380 390 400</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>1</Type>
      <Waypoints>SCROD 46/50 46/40 46/30 46/20 BURAK</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-52.00,42.00 -40.00,46.00 -30.00,46.50 -20.00,46.00 -12.00,45.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>1</TrackID>
      <FeatureID>21</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>300 320 340 360</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>2</Type>
      <Waypoints>KALNA NIKLL 42N180W DINTY</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>150.00,36.00 165.00,42.00 175.00,43.00 -175.00,43.00 -160.00,42.00 -140.00,39.00 -128.00,36.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>2</TrackID>
      <FeatureID>22</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>300 320 340 360</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>2</Type>
      <Waypoints>KALNA NIKLL 44N180W DINTY</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>150.00,38.00 165.00,44.00 175.00,45.00 -175.00,45.00 -160.00,44.00 -140.00,41.00 -128.00,38.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>3</TrackID>
      <FeatureID>23</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>300 320 340 360</FlightLevels>
      <Direction>1</Direction>
      <Data>TMI 140</Data>
      <Type>2</Type>
      <Waypoints>KALNA NIKLL 46N180W DINTY</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>150.00,40.00 165.00,46.00 175.00,47.00 -175.00,47.00 -160.00,46.00 -140.00,43.00 -128.00,40.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>F</TrackID>
      <FeatureID>2F</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 330 350 370</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>2</Type>
      <Waypoints>ONEEL 36N170W LEPKI</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-130.00,42.00 -150.00,40.00 -170.00,38.00 178.00,36.00 160.00,34.00 145.00,32.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
  <gml:featureMember>
    <Track>
      <TrackID>G</TrackID>
      <FeatureID>2G</FeatureID>
      <StartTime>2014-05-20 11:30Z</StartTime>
      <EndTime>2014-05-20 19:00Z</EndTime>
      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>
      <FlightLevels>310 330 350 370</FlightLevels>
      <Direction>2</Direction>
      <Data>TMI 140</Data>
      <Type>2</Type>
      <Waypoints>ONEEL 39N170W LEPKI</Waypoints>
      <Remarks>Tracks valid for the period shown.</Remarks>
      <GroupRemarks></GroupRemarks>
      <Misc></Misc>
      <gml:lineStringProperty><gml:LineString><gml:coordinates>-130.00,45.00 -150.00,43.00 -170.00,41.00 178.00,39.00 160.00,37.00 145.00,35.00</gml:coordinates></gml:LineString></gml:lineStringProperty>
    </Track>
  </gml:featureMember>
</gml:collection>
