// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/StationProfile.h"

#include <QSettings>

namespace brumo {
namespace {

// Every key once; their names are what users' profiles hold already.
constexpr const char* kResultFolderKey = "ResultFolder";
constexpr const char* kLibraryKey = "Library";
constexpr const char* kAutoArmKey = "AutoArmMs";
constexpr const char* kAutoArmSoundKey = "AutoArmSound";
constexpr const char* kReboundKey = "Rebound";
constexpr const char* kPowerFormulaKey = "PowerFormula";
constexpr const char* kLookKey = "ApplicationLook";
// QSettings keys are case-sensitive on Linux, so these two stay in lower case: "Geometry" would
// not find a saved "geometry".
constexpr const char* kGeometryKey = "geometry";
constexpr const char* kStateKey = "state";
constexpr const char* kPersonNameKey = "PersonName";
constexpr const char* kFlightLimitKey = "MaxFlightSeconds";
constexpr const char* kSteppedOffKey = "SteppedOffSeconds";
constexpr const char* kServerWaitKey = "ServerWaitSeconds";
constexpr const char* kTestingSessionKey = "TestingSession";
constexpr const char* kJumpTypeKey = "JumpType";
constexpr const char* kDropCmKey = "DropCm";
constexpr const char* kTestSecondsKey = "TestSeconds";
constexpr const char* kAthletesScreenKey = "AthletesScreen";
constexpr const char* kAthletesScreenShownKey = "AthletesScreenShown";
constexpr const char* kAthletesScreenFlagsKey = "AthletesScreenFlags";

// A store of its own for each call: written to disk when it goes.
class Store : public QSettings {
public:
    Store()
        : QSettings(QString::fromUtf8(StationProfile::kOrganization),
                    QString::fromLatin1(StationProfile::kApplication)) {}
    // The fallback stands in only for an absent key. A stored value that does not convert still
    // comes back as it is, which is why the getters with a range also check the conversion.
    QVariant Get(const char* key, const QVariant& fallback = QVariant()) const {
        return value(QString::fromLatin1(key), fallback);
    }
    // Changes this object's settings in memory; the setters call it on a temporary Store, whose
    // destructor at the end of the statement writes the file.
    void Set(const char* key, const QVariant& v) { setValue(QString::fromLatin1(key), v); }
};

}  // namespace

// An absent key gives an invalid QVariant, and toString() turns that into an empty string; the
// other text getters rely on the same step.
QString StationProfile::JumpType() {
    return Store().Get(kJumpTypeKey).toString();
}

void StationProfile::SetJumpType(const QString& code) {
    Store().Set(kJumpTypeKey, code);
}

int StationProfile::DropCm() {
    bool ok = false;
    // The 30 here covers an absent key, the one below covers text that is no number and heights
    // outside 1..200. A stored 250 therefore reads as 30, not as 200.
    const int cm = Store().Get(kDropCmKey, 30).toInt(&ok);
    return ok && cm >= 1 && cm <= 200 ? cm : 30;
}

// Stores the height unchecked, as the range is applied on reading: after SetDropCm(0), DropCm()
// returns 30.
void StationProfile::SetDropCm(int cm) {
    Store().Set(kDropCmKey, cm);
}

int StationProfile::TestSeconds() {
    bool ok = false;
    const int s = Store().Get(kTestSecondsKey, 15).toInt(&ok);
    // Both ends count as valid: 5 and 60 are kept, while 4 or 90 gives 15 and is not moved to the
    // nearer end.
    return ok && s >= 5 && s <= 60 ? s : 15;
}

void StationProfile::SetTestSeconds(int seconds) {
    Store().Set(kTestSecondsKey, seconds);
}

QString StationProfile::TestingSession() {
    return Store().Get(kTestingSessionKey).toString();
}

// An empty id is stored as an empty value and the key stays; TestingSession() then returns the
// same empty string as for an absent key.
void StationProfile::SetTestingSession(const QString& id) {
    Store().Set(kTestingSessionKey, id);
}

QString StationProfile::AthletesScreen() {
    return Store().Get(kAthletesScreenKey).toString();
}

void StationProfile::SetAthletesScreen(const QString& name) {
    Store().Set(kAthletesScreenKey, name);
}

bool StationProfile::AthletesScreenShown() {
    // The file holds a bool as the text "true" or "false"; toBool() reads "false", "0" and empty
    // text as false.
    return Store().Get(kAthletesScreenShownKey, false).toBool();
}

void StationProfile::SetAthletesScreenShown(bool shown) {
    Store().Set(kAthletesScreenShownKey, shown);
}

bool StationProfile::AthletesScreenFlags() {
    return Store().Get(kAthletesScreenFlagsKey, false).toBool();
}

void StationProfile::SetAthletesScreenFlags(bool on) {
    Store().Set(kAthletesScreenFlagsKey, on);
}

QString StationProfile::ResultFolder() {
    return Store().Get(kResultFolderKey).toString();
}

void StationProfile::SetResultFolder(const QString& folder) {
    Store().Set(kResultFolderKey, folder);
}

QString StationProfile::Library() {
    return Store().Get(kLibraryKey).toString();
}

int StationProfile::AutoArmMs() {
    // The fallback is -1 and not 0, so that "off" stays distinct from a stored delay of 0 ms.
    return Store().Get(kAutoArmKey, -1).toInt();
}

void StationProfile::SetAutoArmMs(int ms) {
    Store().Set(kAutoArmKey, ms);
}

bool StationProfile::AutoArmSound() {
    return Store().Get(kAutoArmSoundKey, false).toBool();
}

void StationProfile::SetAutoArmSound(bool on) {
    Store().Set(kAutoArmSoundKey, on);
}

bool StationProfile::Rebound() {
    return Store().Get(kReboundKey, false).toBool();
}

void StationProfile::SetRebound(bool on) {
    Store().Set(kReboundKey, on);
}

QString StationProfile::PowerFormula() {
    return Store().Get(kPowerFormulaKey).toString();
}

void StationProfile::SetPowerFormula(const QString& name) {
    Store().Set(kPowerFormulaKey, name);
}

int StationProfile::ApplicationLook(int fallback) {
    return Store().Get(kLookKey, fallback).toInt();
}

void StationProfile::SetApplicationLook(int look) {
    Store().Set(kLookKey, look);
}

QByteArray StationProfile::Geometry() {
    return Store().Get(kGeometryKey).toByteArray();
}

QByteArray StationProfile::WindowState() {
    return Store().Get(kStateKey).toByteArray();
}

// Asks for the key itself, since WindowState() returns an empty array both for an absent key and
// for an empty saved state.
bool StationProfile::HasWindowState() {
    return Store().contains(QString::fromLatin1(kStateKey));
}

void StationProfile::SetWindow(const QByteArray& geometry, const QByteArray& state) {
    // One Store takes both keys, so they reach the disk together when it is destroyed; a temporary
    // for each would write the file between them, and a crash there could pair new geometry with
    // an old state.
    Store store;
    store.Set(kGeometryKey, geometry);
    store.Set(kStateKey, state);
}

QString StationProfile::PersonName() {
    return Store().Get(kPersonNameKey).toString();
}

void StationProfile::SetPersonName(const QString& name) {
    Store().Set(kPersonNameKey, name);
}

double StationProfile::MaxFlightSeconds() {
    return Store().Get(kFlightLimitKey, 10.0).toDouble();
}

double StationProfile::SteppedOffSeconds() {
    return Store().Get(kSteppedOffKey, 1.5).toDouble();
}

std::chrono::milliseconds StationProfile::ServerWait() {
    bool ok = false;
    // The 1.0 for an absent key is the same wait as kServerWaitDefault, in seconds; change the two
    // together. The range test is written as a negation so that NaN, which fails each comparison,
    // also ends at the default.
    const double seconds = Store().Get(kServerWaitKey, 1.0).toDouble(&ok);
    // A value that is not a number of seconds a coach would wait: the default.
    if (!ok || !(seconds >= 0.1 && seconds <= 600.0)) return kServerWaitDefault;
    // Adding 0.5 before the cast rounds to the nearest millisecond: 1.2346 s becomes 1235.1 and
    // then 1235 ms. The range test above keeps the result within 100..600000.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

}  // namespace brumo
