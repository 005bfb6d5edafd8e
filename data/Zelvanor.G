Die Datenbank Zelvanor.FST wurde nicht gefunden.
Der Sysop muss sie aus Zelvanor.STN und Zelvanor.LNK erzeugen.
-
Die Datenbank Zelvanor.FST ist veraltet:
Zelvanor.STN oder Zelvanor.LNK ist neuer, bitte neu erzeugen.
-
Zelvanor.FST kann nicht geîffnet werden.
-
Die Datenbank ist zu gro·. Erlaubt sind
hîchstens [anzahl] Stationen und
hîchstens 2 x [anzahl] Links.
-
Zu wenig Speicher fÅr die Link-Tabelle.
Der Speicher reicht nur fÅr etwa [anzahl] Verbindungen.
-
-
Fehler beim Lesen von Zelvanor.FST:
die Datei ist kÅrzer als angegeben (beschÑdigt?).
-
-
-
-
Dienst nicht verfÅgbar, bitte den Sysop informieren.
-
-
-
-
-
-
-
 Nord
 SÅd
 Ost
 West
-
Stationen: [anzahl]
 (max. [max])
,  Links: [anzahl]
 (max. [max])
Freier Speicher: [bytes] Bytes
-
Locator [locator]
Entfernung zum eigenen Standort [qth]: [km] km
Richtung von dort nach [qth]: [grad]¯
-
Rufzeichen, die mit [prÑfix] beginnen:
Keine passende Station gefunden.
-
I = Info: Stationen, Frequenzen, Locator, PrÑfixe
R = Routensuche von Station zu Station
S = Statistik der Datenbank
L = Sprache wÑhlen (Language)
H = diese Hilfe,  Q = Ende
C = Angaben zu einer Station (Rufzeichen)
F = Stationen auf einer Frequenz (MHz)
L = Locator (JN48AB) oder Locator-Feld (JN48)
P = Rufzeichen mit einem PrÑfix (z.B. DB0)
H = Hilfe,  M = HauptmenÅ,  Q = Ende
Routensuche - Befehle:
S = Startstation eingeben
E = Zielstation eingeben, danach folgt die Route
N = Station oder Link ausschlie·en: RUFZ oder RUFZ1/RUFZ2
    (N mit leerer Eingabe lîscht alle AusschlÅsse)
Nach jeder énderung wird die Route neu berechnet.
-
Aufruf: zelvanor <Abfrage>   (eine der folgenden)
  DB0ABC                         Angaben zu einer Station
  JN48AB                         Lage, Entfernung und Richtung
  JN48                           Stationen in einem Locator-Feld
  438.2                          Stationen auf einer Frequenz (MHz)
  DB0                            Rufzeichen mit diesem PrÑfix
  RUFZ1 RUFZ2 [AusschlÅsse] [C]  Route von RUFZ1 nach RUFZ2
     Ausschluss: RUFZ oder RUFZ1/RUFZ2;  C: Connect-Datei RUFZ2.C
     RUFZ2 ab 4 Zeichen darf ein PrÑfix sein (bis zu 10 Routen)
  /STAT   Statistik der Datenbank,   /?   diese Hilfe
  /L      Sprachen zeigen,   /L:code   Standardsprache setzen
-
Startstation fehlt.
Zielstation fehlt.
 Bitte zuerst eingeben.
-
Station [rufzeichen] nicht gefunden.
-
Route von [start] nach [ziel]:
-
Ausgeschlossen:
-
QualitÑt [prozent]%,
WeglÑnge [km] km,
WeglÑnge unbekannt,
Luftlinie [km] km
(Richtung [grad]¯)
Luftlinie unbekannt
Keine Route gefunden.
-
-
-
-
Eingabe nicht verstanden (H = Hilfe).
Rufzeichen der Station (z.B. DB0ABC) >
Frequenz in MHz (z.B. 438.2) >
Locator (z.B. JN48AB) oder Feld (z.B. JN48) >
PrÑfix (z.B. DB0) >
Startstation >
Zuerst mit S die Startstation eingeben!
Zielstation >
Zuerst Start (S) und Ziel (E) eingeben!
Kein Platz fÅr weitere AusschlÅsse.
Ausschluss: RUFZ oder RUFZ1/RUFZ2 (leer = alle lîschen) >
Station nicht gefunden.
Sprachen (Language):
GewÑhlte Sprache:
Diese Sprache gibt es nicht.
-
Alle AusschlÅsse gelîscht.
Station oder Link nicht gefunden.
Auf Wiedersehen und 73!
HauptmenÅ: I=Info R=Route S=Statistik L=Sprache H=Hilfe Q=Ende
Info: C=Station F=Frequenz L=Locator P=PrÑfix H=Hilfe M=MenÅ Q=Ende
Route: S=Start E=Ziel N=Ausschluss H=Hilfe M=MenÅ Q=Ende
-
 in Betrieb
 gestîrt
 abgeschaltet
 im Test
 (keine Angaben)
 geplant
-
Stationen auf [frequenz] MHz:
Keine Station gefunden.
Station [rufzeichen] fehlt in der Datenbank.
Station [rufzeichen]
(Digipeater)
(Link-Digi)
(Mailbox)
(Knoten)
-
(Gateway)
  Stand: [datum]
Status:
 in Betrieb
 Testbetrieb
 gestîrt
 abgeschaltet
 im Aufbau
 geplant
 zeitweise
 unbekannt
-
-
-
Modem:
 AFSK 1200 Bd
 AFSK 2400 Bd
-
 FSK 4800 Bd
 FSK 4800 + 9600 Bd
 FSK 9600 Bd
 FSK 19200 Bd
 FSK 38400 Bd
 FSK 76800 Bd
 AFSK 1200 + FSK 9600 Bd
 AFSK 1200 + FSK 19200 Bd
 AFSK 1200 + 2400 Bd
 FSK 9600 + 19200 Bd
 300 Bd Kurzwelle
 PSK 2400 Bd
 PSK 4800 Bd
 unbekannt
-
-
-
-
Versorgung:
 Netz
 Netz mit Notstrom
 Solar
 Solar + Akku
 Wind
 Wind + Solar
 Akku
 Generator
 unbekannt
 Brennstoffzelle
-
Kurzname:
Locator:
unbekannt
Standort: [standort]
Bemerkung: [text]
Einstiege:
kein Benutzereinstieg (nur Links)
 MHz dupl
 MHz simpl
 Baud
Partner   Locator Entf.     Ri.   Datum   Baud Zustand
Stationen im Feld [feld]:
Call      Status        Art           Frequenz  Locator Entf.     Ri.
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
 FSK 153600 Bd
 AFSK 2400 + FSK 9600 Bd
 AFSK 1200 + FSK 4800 Bd
 FSK 9600 + 38400 Bd
 FSK 19200 + 76800 Bd
 Internet
 WLAN 2,4 GHz
 WLAN 5 GHz
