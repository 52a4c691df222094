#pragma once
// A scratch folder per test, removed with everything in it afterwards.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace nuvelka::testing {

// A path as the program keeps it (UTF-8, '/') for the file-system library,
// which would read a plain string in the system code page on Windows.
inline std::filesystem::path fsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string programPath(const std::filesystem::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

class TempFolder {
public:
    TempFolder()
    {
        std::string base = programPath(std::filesystem::temp_directory_path());
        if (base.empty() || base.back() != '/')
            base += '/';
        base += "nuvelka-";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::string candidate = base + std::to_string(random() % 100000000u);
            if (std::filesystem::create_directory(fsPath(candidate)))
                path_ = candidate + "/";
        }
        if (path_.empty())
            throw std::runtime_error("no temporary folder");
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(path_), ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path_ + name;
        std::ofstream(fsPath(file), std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

inline std::string readAll(const std::string& path)
{
    std::ifstream in(fsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace nuvelka::testing
