// Every C++ function under the given folders is at most --max lines long, from the
// first line of its declaration to its closing brace. Usage:
//   check_function_length [--max N] [--allow FILE:NAME]... FOLDER...
// An allowed function is named on every run; one that is no longer too long is an
// error, so that the list only shrinks. FILE is relative to its FOLDER.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "function_spans.hpp"

namespace fs = std::filesystem;

namespace {

struct Options {
    int max_lines = 60;
    std::set<std::string> allowed;  // "FILE:NAME"
    std::vector<fs::path> folders;
};

bool is_cpp(const fs::path& path) {
    static const std::set<std::string> extensions{".cpp", ".hpp", ".h", ".cc", ".hh", ".cxx"};
    return extensions.count(path.extension().string()) != 0;
}

std::vector<fs::path> sources_under(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && is_cpp(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks one folder; gives the number of failures and takes the allowed ones it met
// out of `unmet`.
int check_folder(const Options& options, const fs::path& folder, std::set<std::string>& unmet,
                 int& functions) {
    int failures = 0;
    for (const fs::path& path : sources_under(folder)) {
        const std::string file = fs::relative(path, folder).generic_string();
        const function_length::Scan scan = function_length::function_spans(read_file(path));
        if (!scan.error.empty()) {
            std::cout << file << ": cannot be measured, " << scan.error << "\n";
            ++failures;
            continue;
        }
        for (const function_length::FunctionSpan& span : scan.functions) {
            ++functions;
            if (span.lines() <= options.max_lines) continue;
            const std::string key = file + ":" + span.name;
            const bool allowed = options.allowed.count(key) != 0;
            std::cout << file << ":" << span.first_line << ": " << span.name << " is "
                      << span.lines() << " lines (at most " << options.max_lines << ")"
                      << (allowed ? ", allowed for now" : "") << "\n";
            if (allowed) unmet.erase(key); else ++failures;
        }
    }
    return failures;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--max" || arg == "--allow") && i + 1 == argc) return false;
        if (arg == "--max") {
            options.max_lines = std::stoi(argv[++i]);
        } else if (arg == "--allow") {
            options.allowed.insert(argv[++i]);
        } else {
            options.folders.emplace_back(arg);
        }
    }
    return !options.folders.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: check_function_length [--max N] [--allow FILE:NAME]... FOLDER...\n";
        return 2;
    }
    std::set<std::string> unmet = options.allowed;
    int failures = 0;
    int functions = 0;
    for (const fs::path& folder : options.folders)
        failures += check_folder(options, folder, unmet, functions);
    for (const std::string& key : unmet)
        std::cout << key << ": allowed, but no longer over " << options.max_lines
                  << " lines: take it off the list\n";
    failures += static_cast<int>(unmet.size());
    if (functions == 0) {
        std::cout << "no function found: nothing was measured\n";
        return 1;
    }
    std::cout << functions << " functions measured; " << failures << " failures\n";
    return failures == 0 ? 0 : 1;
}
