#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "platform/qt/qt_translations.h"
#include "platform/qt/text.h"
#include "platform/translation.h"
#include "window/version.h"

namespace tessaly {

namespace {

// The options QGuiApplication, QApplication and the X11 platform read for themselves: the game
// accepts them so that they reach Qt.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
    {"testability", false},
    {"qdevel", false},
    {"qdebug", false},
};

// The argument as the user typed it, for a message about the option `name`.
QString AsTyped(const QStringList& arguments, const QString& name) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString bare = arguments[i];
        if (!bare.startsWith(u'-')) continue;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        const QString before = bare.section(u'=', 0, 0);
        if (before == name) return arguments[i].section(u'=', 0, 0);
    }
    return u'-' + name;
}

CommandLineReply Refuse(const QString& problem, const QString& usage) {
    return {2, {}, QStringLiteral("tessaly: %1\n%2").arg(problem, usage)};
}

}  // namespace

CommandLineReply ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform"), so every option is read that way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        // TRANSLATORS: the line breaks are yours: keep each line under 80 characters.
        // "tessaly(6)" is the manual page, and -platform NAME and -style NAME are typed as they
        // stand.
        ToQString(_("Tessaly, a number-tile puzzle: drag the tiles into the play area until "
                    "every row and\ncolumn adds up to its clue. Press F1 in the game for "
                    "help; see also tessaly(6).\nQt's own options, such as -platform NAME "
                    "and -style NAME, are accepted too.")));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  ToQString(_("Show this help and exit.")));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     ToQString(_("Show the version and exit.")));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& o : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name), QString(),
                                  o.takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const bool parsed = parser.parse(arguments);
    const QString usage = parser.helpText();
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString typed = AsTyped(arguments, parser.unknownOptionNames().constFirst());
        // TRANSLATORS: after "tessaly: "; %1 is the option as typed.
        return Refuse(ToQString(_("unknown option '%1'")).arg(typed), usage);
    }
    if (!parsed) {
        // Qt's wording, as a sentence fragment after the program's name; in English (only)
        // that starts in lower case.
        QString problem = parser.errorText();
        if (problem.endsWith(u'.')) problem.chop(1);
        if (!problem.isEmpty() && CatalogueLanguage().empty()) problem[0] = problem[0].toLower();
        return Refuse(problem, usage);
    }
    if (!parser.positionalArguments().isEmpty()) {
        // TRANSLATORS: after "tessaly: "; %1 is the argument as typed.
        return Refuse(ToQString(_("unexpected argument '%1'")).arg(parser.positionalArguments()[0]),
                      usage);
    }
    if (parser.isSet(help)) return {0, usage, {}};
    if (parser.isSet(version)) return {0, QStringLiteral("tessaly %1\n").arg(kVersion), {}};
    return {};
}

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    // A plain start reads nothing and so costs nothing.
    if (argc <= 1) return std::nullopt;
    // QCoreApplication may take arguments out of the array it is given: give it a copy, whose
    // first entry names the program in the usage line as the manual does, whatever the path.
    static char name[] = "tessaly";
    std::vector<char*> copy(argv, argv + argc);
    copy[0] = name;
    copy.push_back(nullptr);
    int copyCount = argc;
    CommandLineReply reply;
    {
        QCoreApplication core(copyCount, copy.data());
        // Qt's own part of the help ("Usage:", "Options:") and of its faults.
        InstallQtTranslations(core);
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        reply = ReadCommandLine(arguments);
    }
    if (!reply.Output.isEmpty()) std::fputs(reply.Output.toLocal8Bit().constData(), stdout);
    if (!reply.Errors.isEmpty()) std::fputs(reply.Errors.toLocal8Bit().constData(), stderr);
    return reply.ExitStatus;
}

}  // namespace tessaly
