#include "session/settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace {

const QString kTimeBetween = QStringLiteral("timeBetween");
const QString kUndatedSongLength = QStringLiteral("undatedSongLength");
const QString kStartWithColors = QStringLiteral("startWithColors");
const QString kResetNumbersPerSection = QStringLiteral("resetNumbersPerSection");
const QString kFollowFolder = QStringLiteral("followFolder");
const QString kCurrentSource = QStringLiteral("currentSource");
const QString kSources = QStringLiteral("sources");
const QString kWinX = QStringLiteral("winX");
const QString kWinY = QStringLiteral("winY");
const QString kWinWidth = QStringLiteral("winWidth");
const QString kWinHeight = QStringLiteral("winHeight");
const QString kWinMaximized = QStringLiteral("winMaximized");
const QString kShowKeyColumn = QStringLiteral("showKeyColumn");
const QString kPrintClockTimes = QStringLiteral("printClockTimes");
const QString kShowSetShape = QStringLiteral("showSetShape");
const QString kShowChart = QStringLiteral("showChart");
const QString kChartTextSize = QStringLiteral("chartTextSize");
const QString kChartSoundingWithCapo = QStringLiteral("chartSoundingWithCapo");
const QString kChartInstrument = QStringLiteral("chartInstrument");
const QString kStageScreen = QStringLiteral("stageScreen");
const QString kStageLightTheme = QStringLiteral("stageLightTheme");
const QString kGigPackPaper = QStringLiteral("gigPackPaper");

// The largest window edge or size the toolkit accepts (its widget size limit).
constexpr double kLargestWindowValue = 16777215.0;

// Text-based stores (the INI backend) hand every scalar back as a string, so each reader accepts
// the native type and its text form, and anything else is treated as if the key were absent.

bool isIntegral(int typeId) {
    switch (typeId) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

std::optional<qint64> readInt(const std::optional<QVariant>& stored) {
    if (!stored) return std::nullopt;
    const int type = stored->typeId();
    bool ok = false;
    if (isIntegral(type) || type == QMetaType::QString) {
        const qint64 value = stored->toLongLong(&ok);
        if (ok) return value;
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        // Some native stores keep every number as a real; a whole one still means seconds.
        const double value = stored->toDouble();
        if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 9.0e18) {
            return static_cast<qint64>(value);
        }
    }
    return std::nullopt;
}

std::optional<bool> readBool(const std::optional<QVariant>& stored) {
    if (!stored) return std::nullopt;
    if (stored->typeId() == QMetaType::Bool) return stored->toBool();
    if (stored->typeId() == QMetaType::QString) {
        const QString text = stored->toString();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

std::optional<QString> readText(const std::optional<QVariant>& stored) {
    if (!stored || stored->typeId() != QMetaType::QString) return std::nullopt;
    return stored->toString();
}

// Non-finite numbers are refused too: the clamps cannot repair a NaN window edge.
std::optional<double> readDouble(const std::optional<QVariant>& stored) {
    if (!stored) return std::nullopt;
    const int type = stored->typeId();
    if (type == QMetaType::Double || type == QMetaType::Float || isIntegral(type) ||
        type == QMetaType::QString) {
        bool ok = false;
        const double value = stored->toDouble(&ok);
        if (ok && std::isfinite(value)) return value;
    }
    return std::nullopt;
}

std::optional<QStringList> readTextList(const std::optional<QVariant>& stored) {
    if (!stored) return std::nullopt;
    switch (stored->typeId()) {
        // The INI backend writes an empty list as an invalid value and reads a one-element
        // list back as a plain string.
        case QMetaType::UnknownType:
            return QStringList();
        case QMetaType::QString:
            return QStringList{stored->toString()};
        case QMetaType::QStringList:
            return stored->toStringList();
        case QMetaType::QVariantList: {
            QStringList texts;
            for (const QVariant& item : stored->toList()) {
                if (item.typeId() != QMetaType::QString) return std::nullopt;
                texts << item.toString();
            }
            return texts;
        }
        default:
            return std::nullopt;
    }
}

// Only texts that _createSourcesList could have written are taken: an object whose members are
// all strings. Anything else was not written by Corvelle and is safer dropped than guessed at.
bool isTextObject(const QJsonObject& object) {
    return std::all_of(object.begin(), object.end(),
                       [](const auto& value) { return value.isString(); });
}

bool hasName(const QList<SourceEntry>& entries, const QString& name) {
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&name](const SourceEntry& entry) { return entry.name == name; });
}

// This run's sources with what another run did to the stored list since `base` was read here:
// its additions and its edits are taken; what this run added, edited or removed stays so.
QList<SourceEntry> mergedSources(const QList<SourceEntry>& base, const QList<SourceEntry>& ours,
                                 const QList<SourceEntry>& theirs) {
    QList<SourceEntry> merged;
    for (const SourceEntry& own : ours) {
        // Untouched here and gone from the store: the other run removed or edited it.
        if (base.contains(own) && !theirs.contains(own)) continue;
        merged.append(own);
    }
    for (const SourceEntry& entry : theirs) {
        if (!base.contains(entry) && !hasName(merged, entry.name)) merged.append(entry);
    }
    return merged;
}

}  // namespace

void Settings::load(const PreferenceStore& store) {
    if (auto v = readInt(store.value(kTimeBetween))) timeBetween = *v;
    if (auto v = readBool(store.value(kStartWithColors))) startWithColors = *v;
    if (auto v = readBool(store.value(kResetNumbersPerSection))) resetNumbersPerSection = *v;
    if (auto v = readBool(store.value(kFollowFolder))) followFolder = *v;
    if (auto v = readText(store.value(kCurrentSource))) currentSource = *v;
    // A stored value of an unusable type counts as absent, which keeps the default entry.
    sources = _readSourcesList(readTextList(store.value(kSources)));
    storedSources_ = sources;
    if (auto v = readDouble(store.value(kWinX))) winX = *v;
    if (auto v = readDouble(store.value(kWinY))) winY = *v;
    if (auto v = readDouble(store.value(kWinWidth))) winWidth = *v;
    if (auto v = readDouble(store.value(kWinHeight))) winHeight = *v;
    winStored = readDouble(store.value(kWinWidth)).has_value();
    if (auto v = readBool(store.value(kWinMaximized))) winMaximized = *v;
    if (auto v = readBool(store.value(kShowKeyColumn))) showKeyColumn = *v;
    if (auto v = readBool(store.value(kPrintClockTimes))) printClockTimes = *v;
    if (auto v = readBool(store.value(kShowSetShape))) showSetShape = *v;
    if (auto v = readInt(store.value(kUndatedSongLength))) undatedSongLength = *v;
    if (auto v = readBool(store.value(kShowChart))) showChart = *v;
    if (auto v = readInt(store.value(kChartTextSize))) {
        chartTextSize = int(std::clamp<qint64>(*v, kSmallestChartTextSize, kLargestChartTextSize));
    }
    if (auto v = readBool(store.value(kChartSoundingWithCapo))) chartSoundingWithCapo = *v;
    if (auto v = readText(store.value(kChartInstrument)); v && !v->trimmed().isEmpty()) {
        chartInstrument = v->trimmed();
    }
    if (auto v = readText(store.value(kStageScreen))) stageScreen = *v;
    if (auto v = readBool(store.value(kStageLightTheme))) stageLightTheme = *v;
    if (auto v = readText(store.value(kGigPackPaper)); v && (*v == u"A4" || *v == u"Letter")) {
        gigPackPaper = *v;
    }

    // A negative time around songs would take time away from them.
    if (timeBetween < 0) timeBetween = 0;
    undatedSongLength = std::clamp<qint64>(undatedSongLength, 0, kLongestUndatedSongLength);
    if (winX < 0) winX = 10.0;
    if (winY < 0) winY = 10.0;
    if (winWidth < 800) winWidth = 800.0;
    if (winHeight < 600) winHeight = 600.0;
    // The window system works in integers: a value past their range (1e300) has no meaning, and
    // converting it would be undefined. Where a large value still puts the window is settled
    // against the screens at start-up.
    winX = std::min(winX, kLargestWindowValue);
    winY = std::min(winY, kLargestWindowValue);
    winWidth = std::min(winWidth, kLargestWindowValue);
    winHeight = std::min(winHeight, kLargestWindowValue);
}

void Settings::save(PreferenceStore& store) {
    // What another run wrote meanwhile is read in first.
    store.sync();
    if (store.value(kSources)) {
        if (const std::optional<QStringList> texts = readTextList(store.value(kSources))) {
            sources = mergedSources(storedSources_, sources, _readSourcesList(texts));
        }
    }
    storedSources_ = sources;
    store.setValue(kTimeBetween, QVariant::fromValue<qint64>(timeBetween));
    store.setValue(kStartWithColors, startWithColors);
    store.setValue(kResetNumbersPerSection, resetNumbersPerSection);
    store.setValue(kCurrentSource, currentSource);
    store.setValue(kSources, _createSourcesList());
    store.setValue(kWinX, winX);
    store.setValue(kWinY, winY);
    store.setValue(kWinWidth, winWidth);
    store.setValue(kWinHeight, winHeight);
    store.setValue(kWinMaximized, winMaximized);
    store.setValue(kFollowFolder, followFolder);
    store.setValue(kShowKeyColumn, showKeyColumn);
    store.setValue(kPrintClockTimes, printClockTimes);
    store.setValue(kShowSetShape, showSetShape);
    store.setValue(kUndatedSongLength, QVariant::fromValue<qint64>(undatedSongLength));
    store.setValue(kShowChart, showChart);
    store.setValue(kChartTextSize, chartTextSize);
    store.setValue(kChartSoundingWithCapo, chartSoundingWithCapo);
    store.setValue(kChartInstrument, chartInstrument);
    store.setValue(kStageScreen, stageScreen);
    store.setValue(kStageLightTheme, stageLightTheme);
    store.setValue(kGigPackPaper, gigPackPaper);
    store.sync();
}

QList<SourceEntry> Settings::listedSources() const {
    QList<SourceEntry> listed;
    for (const SourceEntry& source : sources) {
        const bool leftOver = source.name == QStringLiteral("Default") && source.path.isEmpty() &&
                              sources.size() > 1 && source.name != currentSource;
        if (!leftOver) listed.append(source);
    }
    return listed;
}

QList<SourceEntry> Settings::_readSourcesList(const std::optional<QStringList>& stored) {
    if (!stored) return {SourceEntry{QStringLiteral("Default"), QString()}};
    QList<SourceEntry> entries;
    for (const QString& text : *stored) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) continue;
        const QJsonObject object = document.object();
        if (!isTextObject(object)) continue;
        // An absent member reads as "".
        const QString name = object.value(QStringLiteral("name")).toString();
        if (name.isEmpty()) continue;
        entries.append(SourceEntry{name, object.value(QStringLiteral("path")).toString()});
    }
    return entries;
}

QStringList Settings::_createSourcesList() const {
    QStringList texts;
    texts.reserve(sources.size());
    for (const SourceEntry& entry : sources) {
        // QJsonObject keeps its keys sorted, which puts "name" before "path" as required; the
        // compact writer leaves non-ASCII characters as they are.
        QJsonObject object;
        object.insert(QStringLiteral("name"), entry.name);
        object.insert(QStringLiteral("path"), entry.path);
        texts << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    return texts;
}
