The station database Zelvanor.FST was not found.
The sysop has to build it from Zelvanor.STN and Zelvanor.LNK.
-
The station database Zelvanor.FST is out of date:
Zelvanor.STN or Zelvanor.LNK is newer, please rebuild it.
-
Zelvanor.FST cannot be opened.
-
The station database is too large. The limits are
at most [number] stations and
at most 2 x [number] links.
-
Not enough memory for the link table.
Memory is enough for about [number] links only.
-
-
Error while reading Zelvanor.FST:
the file is shorter than its header says (damaged?).
-
-
-
-
Service not available, please inform the sysop.
-
-
-
-
-
-
-
 N
 S
 E
 W
-
Stations: [number]
 (max. [max])
,  links: [number]
 (max. [max])
Free memory: [bytes] bytes
-
Locator [locator]
Distance to the own station [qth]: [km] km
Bearing from there to [qth]: [degrees]ø
-
Callsigns beginning with [prefix]:
No matching station found.
-
I = info: stations, frequencies, locators, prefixes
R = route from station to station
S = database statistics
L = choose the language (Sprache)
H = this help,  Q = quit
C = details of a station (callsign)
F = stations on a frequency (MHz)
L = locator (JN48AB) or locator field (JN48)
P = callsigns with a prefix (e.g. DB0)
H = help,  M = main menu,  Q = quit
Route finder - commands:
S = enter the start station
E = enter the destination, the route follows
N = exclude a station or link: CALL or CALL1/CALL2
    (N with an empty answer removes all exclusions)
The route is computed again after every change.
-
Usage: zelvanor <query>   (one of the following)
  DB0ABC                         details of a station
  JN48AB                         position, distance and bearing
  JN48                           stations in a locator field
  438.2                          stations on a frequency (MHz)
  DB0                            callsigns beginning with a prefix
  CALL1 CALL2 [exclusions] [C]   route from CALL1 to CALL2
     exclusion: CALL or CALL1/CALL2;  C: write the connect file CALL2.C
     CALL2 of 4 or more characters may be a prefix (up to 10 routes)
  /STAT   database statistics,   /?   this help
  /L      list the languages,   /L:code   set the default language
-
Start station missing.
Destination station missing.
 Please enter it first.
-
Station [call] not found.
-
Route from [start] to [destination]:
-
Excluded:
-
Quality [percent]%,
Path length [km] km,
Path length unknown,
Direct distance [km] km
(bearing [degrees]ø)
Direct distance unknown
No route found.
-
-
-
-
Input not understood (H = help).
Callsign of the station (e.g. DB0ABC) >
Frequency in MHz (e.g. 438.2) >
Locator (e.g. JN48AB) or field (e.g. JN48) >
Prefix (e.g. DB0) >
Start station >
Enter the start station with S first!
Destination station >
Enter start (S) and destination (E) first!
No room for further exclusions.
Exclude: CALL or CALL1/CALL2 (empty = remove all) >
Station not found.
Languages (Sprache):
Language selected:
This language is not available.
-
All exclusions removed.
Station or link not found.
Goodbye and 73!
Main menu: I=Info R=Route S=Statistics L=Language H=Help Q=Quit
Info: C=Callsign F=Frequency L=Locator P=Prefix H=Help M=Menu Q=Quit
Route: S=Start E=Destination N=Exclude H=Help M=Menu Q=Quit
-
 in operation
 disturbed
 switched off
 testing
 (no details)
 planned
-
Stations on [frequency] MHz:
No station found.
Station [call] is missing from the database.
Station [call]
(Digipeater)
(Link digi)
(Mailbox)
(Node)
-
(Gateway)
  as of [date]
Status:
 operational
 testing
 faulty
 switched off
 being built
 planned
 part-time
 unknown
-
-
-
Modem:
 AFSK 1200 bd
 AFSK 2400 bd
-
 FSK 4800 bd
 FSK 4800 + 9600 bd
 FSK 9600 bd
 FSK 19200 bd
 FSK 38400 bd
 FSK 76800 bd
 AFSK 1200 + FSK 9600 bd
 AFSK 1200 + FSK 19200 bd
 AFSK 1200 + 2400 bd
 FSK 9600 + 19200 bd
 300 bd short wave
 PSK 2400 bd
 PSK 4800 bd
 unknown
-
-
-
-
Power:
 mains
 mains with backup
 solar
 solar + battery
 wind
 wind + solar
 battery
 generator
 unknown
 fuel cell
-
Short name:
Locator:
unknown
Site: [site]
Remark: [text]
User access:
no user access (links only)
 MHz dupl
 MHz simpl
 baud
Partner   Locator Dist.     Brg   Date    Baud Status
Stations in field [field]:
Call      Status        Type         Frequency  Locator Dist.     Brg
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
-
 FSK 153600 bd
 AFSK 2400 + FSK 9600 bd
 AFSK 1200 + FSK 4800 bd
 FSK 9600 + 38400 bd
 FSK 19200 + 76800 bd
 Internet
 WLAN 2.4 GHz
 WLAN 5 GHz
