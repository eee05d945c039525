"""The aviation families' demo GML documents (imported by scripts/make-demo-gml): airport
observations (0133), turbulence reports (0136) and advisory areas (0137), lightning strikes
(0138), en-route hazards (0131), SIGMETs (0130), airmets (0132), government SIGMETs (0134),
flight restrictions (0135) and the oceanic tracks (0139). Made up, but shaped like the real
feeds; deterministic for a given random generator."""
import math


def member(body):
    return "  <gml:featureMember>\n" + body + "  </gml:featureMember>\n"


def point(lon, lat):
    return ("<gml:pointProperty><gml:Point><gml:coord><gml:X>%.4f</gml:X><gml:Y>%.4f</gml:Y>"
            "</gml:coord></gml:Point></gml:pointProperty>" % (lon, lat))


def coordinates(points):
    return "<gml:coordinates cs=\",\" ts=\" \">%s</gml:coordinates>" % " ".join("%.3f,%.3f" % p for p in points)


def polygon(points):
    return ("<gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing>%s</gml:LinearRing>"
            "</gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>" % coordinates(points))


def blob(rnd, lon, lat, rx, ry, vertices=10):
    out = []
    for k in range(vertices):
        a = 2 * math.pi * k / vertices
        r = rnd.uniform(0.75, 1.0)
        out.append((lon + rx * r * math.cos(a), lat + ry * r * math.sin(a)))
    return out


AIRPORTS = [
    ("KORD", -87.90, 41.98), ("KMDW", -87.75, 41.79), ("KSPI", -89.68, 39.84), ("KPIA", -89.69, 40.66),
    ("KSTL", -90.37, 38.75), ("KIND", -86.29, 39.72), ("KMKE", -87.90, 42.95), ("KDSM", -93.66, 41.53),
    ("KMSP", -93.22, 44.88), ("KMCI", -94.71, 39.30), ("KOMA", -95.89, 41.30), ("KDTW", -83.35, 42.21),
    ("KCVG", -84.67, 39.05), ("KCMH", -82.89, 39.99), ("KCLE", -81.85, 41.41), ("KPIT", -80.23, 40.49),
    ("KBNA", -86.68, 36.12), ("KMEM", -89.98, 35.04), ("KSDF", -85.74, 38.17), ("KATL", -84.43, 33.64),
    ("KDFW", -97.04, 32.90), ("KIAH", -95.34, 29.98), ("KOKC", -97.60, 35.39), ("KTUL", -95.89, 36.20),
    ("KICT", -97.43, 37.65), ("KDEN", -104.67, 39.86), ("KMSY", -90.26, 29.99), ("KJFK", -73.78, 40.64),
    ("KBOS", -71.01, 42.36), ("KDCA", -77.04, 38.85), ("KPHL", -75.24, 39.87), ("KCLT", -80.94, 35.21),
    ("KMIA", -80.29, 25.80), ("KMCO", -81.31, 28.43), ("KPHX", -112.01, 33.43), ("KLAX", -118.41, 33.94),
    ("KSFO", -122.38, 37.62), ("KSEA", -122.31, 47.45), ("KSLC", -111.98, 40.79), ("KLAS", -115.15, 36.08),
]
FLIGHT_RULES = ["VFR"] * 6 + ["MVFR"] * 3 + ["IFR"] * 2 + ["LIFR", "CAT1", ""]


def metars(rnd):
    out = []
    for icao, lon, lat in AIRPORTS:
        rule = rnd.choice(FLIGHT_RULES)
        wind = rnd.choice([0, 0.5, 2.5, 4, 6, 8, 11, 14, 18, 28])
        direction = rnd.randrange(0, 36) * 10
        gusts = wind * 1.5 if wind > 8 and rnd.random() < 0.5 else 0
        ceiling = {"VFR": 5000, "MVFR": 2500, "IFR": 800, "LIFR": 300, "CAT1": 200}.get(rule, 0)
        visibility = {"VFR": 16093, "MVFR": 6437, "IFR": 3218, "LIFR": 800, "CAT1": 600}.get(rule, 0)
        knots = int(wind * 1.9438444)
        out.append(member(
            "    <METAR>\n"
            "      <valid_time>2014-05-20T18:%02d:00+00:00</valid_time>\n"
            "      <icao_site_id>%s</icao_site_id>\n"
            "      <wind_dir_deg>%d</wind_dir_deg>\n"
            "      <wind_m_s>%.1f</wind_m_s>\n"
            "      <gusts_m_s>%.1f</gusts_m_s>\n"
            "      <visibility_m>%d</visibility_m>\n"
            "      <ceiling_ft>%d</ceiling_ft>\n"
            "      <flight_rule>%s</flight_rule>\n"
            "      <data>%s 2018%02dZ %03d%02dKT %dSM BKN%03d 22/11 A2992</data>\n"
            "      %s\n"
            "    </METAR>\n" % (rnd.randrange(60), icao, direction, wind, gusts, visibility, ceiling, rule, icao,
                              rnd.randrange(60), direction, knots, max(1, visibility // 1609), ceiling // 100,
                              point(lon, lat))))
    return out


RIDES = ["Smooth"] * 5 + ["Ride Quality"] * 3 + ["Light"] * 4 + ["Moderate"] * 2 + ["Severe", ""]


def taps(rnd):
    # Reports along a few busy jet routes.
    routes = [((-87.9, 41.98), (-73.78, 40.64)), ((-97.04, 32.9), (-84.43, 33.64)), ((-104.67, 39.86), (-87.9, 41.98)),
              ((-118.41, 33.94), (-97.04, 32.9)), ((-122.38, 37.62), (-104.67, 39.86))]
    out = []
    for i in range(90):
        (x0, y0), (x1, y1) = routes[i % len(routes)]
        t = rnd.random()
        lon, lat = x0 + (x1 - x0) * t + rnd.uniform(-0.6, 0.6), y0 + (y1 - y0) * t + rnd.uniform(-0.6, 0.6)
        out.append(member(
            "    <TAPS>\n"
            "      <ObservedTime>2014-05-20 18:%02d:00</ObservedTime>\n"
            "      <AircraftTypeID>%s</AircraftTypeID>\n"
            "      <FlightLevel>%d</FlightLevel>\n"
            "      <WindSpeed>%.1f</WindSpeed>\n"
            "      <WindDirection>%d</WindDirection>\n"
            "      <Temperature>%.1f</Temperature>\n"
            "      <EDR>%s</EDR>\n"
            "      <RMSG>%.2f</RMSG>\n"
            "      <RideValue>%s</RideValue>\n"
            "      <ReportType>%s</ReportType>\n"
            "      %s\n"
            "    </TAPS>\n" % (rnd.randrange(60), rnd.choice(["B738", "A320", "B752", "E175", "CRJ9"]),
                              rnd.choice([280, 310, 330, 350, 370, 390]), rnd.uniform(20, 120),
                              rnd.randrange(220, 320), rnd.uniform(-60, -35),
                              rnd.choice(["0.05", "0.12", "0.21", ""]), rnd.uniform(0.01, 0.6), rnd.choice(RIDES),
                              rnd.choice(["Averaged", "Once", "Other"]), point(lon, lat))))
    return out


def strikes(rnd):
    # Three storm clusters over the plains, the oldest strikes on their western sides.
    clusters = [(-97.5, 36.0), (-94.5, 38.8), (-91.5, 40.5)]
    kinds = ["Negative"] * 6 + ["Positive"] * 2 + ["Cloud"] * 3 + ["Aggregated"]
    out = []
    for i in range(420):
        lon0, lat0 = clusters[i % len(clusters)]
        age = rnd.choice([0, 0, 1, 2])
        out.append(member(
            "    <Strike><STROKE_TYPE>%s</STROKE_TYPE><TIME_CATEGORY>%d</TIME_CATEGORY>%s</Strike>\n"
            % (rnd.choice(kinds), age, point(lon0 - 0.4 * age + rnd.gauss(0, 0.45), lat0 + rnd.gauss(0, 0.35)))))
    return out


HAZARDS = [("CNVC", "", -96.5, 35.5), ("TURB", "MOD", -88.0, 43.0), ("ICNG", "MOD", -84.0, 45.5),
           ("VASH", "", -153.0, 60.5), ("BLDU", "", -103.0, 33.0), ("OZNE", "", -118.0, 34.5),
           ("SPEC", "Mountain wave", -106.5, 39.5), ("TURB", "SEV", -110.0, 41.0)]


def hazard_fields(rnd, kind, sub, i):
    return ("        <hazard_type>%s</hazard_type>\n"
            "        <type>%s</type>\n"
            "        <last_update_time>20/17%02dZ</last_update_time>\n"
            "        <start_time>20/1800Z</start_time>\n"
            "        <end_time>20/2200Z</end_time>\n"
            "        <discussion>%s expected within the area, continuing beyond 22Z.</discussion>\n"
            "        <intensity>%s</intensity>\n"
            "        <direction>%s</direction>\n"
            "        <speed>%d</speed>\n"
            "        <base_flight_level>%03d</base_flight_level>\n"
            "        <top_flight_level>%03d</top_flight_level>\n"
            "        <coverage>%s</coverage>\n"
            "        <LABEL>%s%d</LABEL>\n"
            "        <signature>KZJ-%04d</signature>\n"
            "        <outlook>%s</outlook>\n"
            "        <turb_type>%s</turb_type>\n"
            "        <turb_value>%d</turb_value>\n"
            % (kind, sub, rnd.randrange(60), sub or kind, rnd.choice(["LGT", "MOD", "SEV"]),
               rnd.choice(["NE", "E", "SE"]), rnd.randrange(10, 40), rnd.choice([100, 180, 240]),
               rnd.choice([300, 350, 410]), rnd.choice(["ISOL", "SCT", "WDSPR"]), kind[0], i + 1,
               rnd.randrange(10000), rnd.choice(["Continuing", "Improving", "Worsening"]),
               "CAT" if kind == "TURB" else "", rnd.randrange(2, 7)))


def enroute_hazards(rnd):
    out = []
    for i, (kind, sub, lon, lat) in enumerate(HAZARDS):
        out.append(member("    <EnrouteHazard>\n      <HAZARD>\n" + hazard_fields(rnd, kind, sub, i) +
                          "        " + polygon(blob(rnd, lon, lat, 2.5, 1.6)) +
                          "\n      </HAZARD>\n    </EnrouteHazard>\n"))
    return out


def sigmets(rnd):
    out = []
    for i, (kind, lon, lat) in enumerate([("CNVC", -93.0, 33.5), ("TURB", -79.0, 38.0), ("ICNG", -100.0, 46.5),
                                          ("VASH", -156.0, 58.0), ("TURB", -120.0, 44.0)]):
        out.append(member("    <Sigmet>\n      <HAZARD>\n" + hazard_fields(rnd, kind, "", i) + "        " +
                          polygon(blob(rnd, lon, lat, 2.2, 1.5, 8)) + "\n      </HAZARD>\n    </Sigmet>\n"))
    return out


AIRMETS = [("Turbulence Airmet", "TURB-HI", -90.0, 37.0), ("Turbulence Airmet", "TURB-LO", -108.0, 43.0),
           ("Turbulence Airmet", "LLWS", -98.0, 31.0), ("Icing Airmet", "ICE", -86.0, 42.5),
           ("Icing Airmet", "FZLVL", -94.0, 44.0), ("Visibility Airmet", "IFR", -78.0, 40.5),
           ("Visibility Airmet", "MTN OBSCN", -82.0, 36.5), ("Icing Airmet", "", -74.0, 44.0)]


def airmets(rnd):
    out = []
    for kind, sub, lon, lat in AIRMETS:
        out.append(member(
            "    <HAZARD>\n"
            "      <REPORT_TYPE>%s</REPORT_TYPE>\n"
            "      <SUB_TYPE>%s</SUB_TYPE>\n"
            "      <START_TIME>2014-05-20 15:00Z</START_TIME>\n"
            "      <END_TIME>2014-05-20 21:00Z</END_TIME>\n"
            "      <TEXT>%s %s conditions expected, continuing beyond 21Z, ending 00Z.</TEXT>\n"
            "      %s\n"
            "    </HAZARD>\n" % (kind, sub, kind.split()[0].upper(), sub, polygon(blob(rnd, lon, lat, 3.0, 2.0, 9)))))
    return out


PHENOMENA = [("CONV", -95.0, 30.5), ("DUST", -104.0, 31.5), ("ICING", -71.0, 46.0), ("SAND", -112.0, 34.5),
             ("WINDS", -100.0, 41.5), ("TURB", -86.0, 39.0), ("VIS", -123.0, 40.0), ("VA", -150.0, 61.5)]


def corvane_sigmets(rnd):
    out = []
    for i, (phenomenon, lon, lat) in enumerate(PHENOMENA):
        ring = blob(rnd, lon, lat, 2.0, 1.4, 8)
        out.append(member(
            "    <SIGMET>\n"
            "      <active_at>2014-05-20T18:00:00+00:00</active_at>\n"
            "      <expire_at>2014-05-20T22:00:00+00:00</expire_at>\n"
            "      <data>WS%d %s FCST WI AREA, MOV E 20KT. NC.</data>\n"
            "      <speed_kts>%d</speed_kts>\n"
            "      <direction_deg>%d</direction_deg>\n"
            "      <lower_level>FL%03d</lower_level>\n"
            "      <upper_level>FL%03d</upper_level>\n"
            "      <phenomenon>%s</phenomenon>\n"
            "      <gml:polygonProperty><gml:coordinates>%s</gml:coordinates></gml:polygonProperty>\n"
            "    </SIGMET>\n" % (i + 1, phenomenon, rnd.randrange(10, 35), rnd.randrange(0, 360),
                                rnd.choice([0, 100, 180]), rnd.choice([300, 350, 450]), phenomenon,
                                " ".join("%.3f,%.3f" % p for p in ring))))
    return out


def tfrs(rnd):
    circles = [("Special Security", "Washington DC", -77.04, 38.85, 15, "18000"),
               ("Stadium", "Busch Stadium, St. Louis", -90.19, 38.62, 3, "3000"),
               ("Stadium", "Soldier Field, Chicago", -87.62, 41.86, 3, "3000"),
               ("VIP", "Springfield, IL", -89.65, 39.80, 10, "17999"),
               ("Hazards", "Wildfire near Flagstaff", -111.65, 35.20, 5, "12000")]
    out = []
    for i, (kind, place, lon, lat, radius, altitude) in enumerate(circles):
        out.append(member(
            "    <TFR>\n"
            "      <REPORT_TYPE>%s</REPORT_TYPE>\n"
            "      <LABEL>%s</LABEL>\n"
            "      <ID>4/%04d</ID>\n"
            "      <START_TIME>2014-05-20 12:00 UTC until further notice</START_TIME>\n"
            "      <ALTITUDE>%s</ALTITUDE>\n"
            "      <RADIUS>%d</RADIUS>\n"
            "      <SHAPE>CIRCLE</SHAPE>\n"
            "      %s\n"
            "    </TFR>\n" % (kind, place, 1000 + i * 37, altitude, radius, point(lon, lat))))
    out.append(member(
        "    <TFR>\n"
        "      <REPORT_TYPE>Presidential</REPORT_TYPE>\n"
        "      <LABEL>Chicago, IL</LABEL>\n"
        "      <ID>4/2222</ID>\n"
        "      <START_TIME>2014-05-21 14:00 UTC</START_TIME>\n"
        "      <ALTITUDE>18000</ALTITUDE>\n"
        "      <SHAPE>POLYGON</SHAPE>\n"
        "      %s\n"
        "    </TFR>\n" % polygon(blob(rnd, -87.75, 41.85, 0.6, 0.45, 12))))
    return out


def taps_areas(rnd):
    out = []
    for i, (lon, lat) in enumerate([(-89.0, 40.0), (-101.0, 37.5), (-83.5, 34.5), (-115.0, 41.0)]):
        out.append(member(
            "    <TAPSArea>\n"
            "      <HAZARD>\n"
            "        <hazard_type>TURB</hazard_type>\n"
            "        <ISSUING_STATION>KZJ</ISSUING_STATION>\n"
            "        <last_update_time>2014-05-20 17:%02dZ</last_update_time>\n"
            "        <start_time>2014-05-20 18:00Z</start_time>\n"
            "        <end_time>2014-05-20 22:00Z</end_time>\n"
            "        <discussion>Moderate turbulence reported by %d aircraft between the flight levels; "
            "expected to continue through the period.</discussion>\n"
            "        <base_flight_level>%d</base_flight_level>\n"
            "        <top_flight_level>%d</top_flight_level>\n"
            "        <signature>TA-%d</signature>\n"
            "        <outlook>%s</outlook>\n"
            "        <turb_value>%d</turb_value>\n"
            "        %s\n"
            "      </HAZARD>\n"
            "    </TAPSArea>\n" % (rnd.randrange(60), rnd.randrange(3, 12), rnd.choice([180, 240, 280]),
                                 rnd.choice([330, 370, 410]), i + 1,
                                 rnd.choice(["Continuing", "Improving", "Worsening"]), rnd.randrange(2, 6),
                                 polygon(blob(rnd, lon, lat, 2.4, 1.6, 10)))))
    return out


def track(track_id, kind, direction, points, waypoints, levels):
    return member(
        "    <Track>\n"
        "      <TrackID>%s</TrackID>\n"
        "      <FeatureID>%s%s</FeatureID>\n"
        "      <StartTime>2014-05-20 11:30Z</StartTime>\n"
        "      <EndTime>2014-05-20 19:00Z</EndTime>\n"
        "      <ReferenceTime>2014-05-20 10:05Z</ReferenceTime>\n"
        "      <FlightLevels>%s</FlightLevels>\n"
        "      <Direction>%s</Direction>\n"
        "      <Data>TMI 140</Data>\n"
        "      <Type>%s</Type>\n"
        "      <Waypoints>%s</Waypoints>\n"
        "      <Remarks>Tracks valid for the period shown.</Remarks>\n"
        "      <GroupRemarks></GroupRemarks>\n"
        "      <Misc></Misc>\n"
        "      <gml:lineStringProperty><gml:LineString><gml:coordinates>%s</gml:coordinates></gml:LineString>"
        "</gml:lineStringProperty>\n"
        "    </Track>\n" % (track_id, kind, track_id, levels, direction, kind, waypoints,
                           " ".join("%.2f,%.2f" % p for p in points)))


def ocean_tracks(rnd):
    out = []
    # North Atlantic: westbound in the day, eastbound at night, a degree of latitude apart.
    for i, letter in enumerate("ABCDE"):
        lat = 61 - i
        points = [(-10, lat - 4), (-20, lat), (-30, lat + 0.5), (-40, lat), (-50, lat - 3), (-57, lat - 9)]
        out.append(track(letter, "1", "2", points, "RESNO %d/20 %d/30 %d/40 %d/50 CARPE" % (lat, lat, lat, lat),
                         "310 320 330 340 350 360 370 380 390"))
    for i, letter in enumerate("VWXYZ"):
        lat = 50 - i
        points = [(-52, lat - 4), (-40, lat), (-30, lat + 0.5), (-20, lat), (-12, lat - 1)]
        out.append(track(letter, "1", "1", points, "SCROD %d/50 %d/40 %d/30 %d/20 BURAK" % (lat, lat, lat, lat),
                         "320 330 340 350 360 370 380 390 400"))
    # Pacific: tracks from Japan to North America cross the 180th meridian.
    for i in range(3):
        lat = 42 + 2 * i
        points = [(150, lat - 6), (165, lat), (175, lat + 1), (-175, lat + 1), (-160, lat), (-140, lat - 3),
                  (-128, lat - 6)]
        out.append(track(str(i + 1), "2", "1", points, "KALNA NIKLL %dN180W DINTY" % lat, "300 320 340 360"))
    for i, letter in enumerate("FG"):
        lat = 36 + 3 * i
        points = [(-130, lat + 6), (-150, lat + 4), (-170, lat + 2), (178, lat), (160, lat - 2), (145, lat - 4)]
        out.append(track(letter, "2", "2", points, "ONEEL %dN170W LEPKI" % lat, "310 330 350 370"))
    return out


def documents(rnd):
    """Layer id -> feature members, for make-demo-gml to write."""
    return {
        "0130": sigmets(rnd),
        "0131": enroute_hazards(rnd),
        "0132": airmets(rnd),
        "0133": metars(rnd),
        "0134": corvane_sigmets(rnd),
        "0135": tfrs(rnd),
        "0136": taps(rnd),
        "0137": taps_areas(rnd),
        "0138": strikes(rnd),
        "0139": ocean_tracks(rnd),
    }
