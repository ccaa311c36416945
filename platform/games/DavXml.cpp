#include "platform/games/DavXml.h"

#include <expat.h>

#include <cstring>
#include <memory>

namespace platform {
namespace {

// Element names arrive as "<namespace> <local name>" (namespace processing, a space between).
constexpr const char* kDav = "DAV:";

struct Reader {
    XML_Parser parser = nullptr;
    const DavXmlLimits* limits = nullptr;
    int depth = 0;
    int responses = 0;          // DAV:response elements begun
    int inResourceType = 0;     // depth inside DAV:resourcetype of the first response
    bool inETag = false;
    bool sawETag = false;
    DavProperties result;

    void Stop(std::string why) {
        if (result.error.empty()) result.error = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
};

bool IsDav(const char* name, const char* local) {
    const char* space = std::strchr(name, ' ');
    if (!space) return false;
    return static_cast<size_t>(space - name) == std::strlen(kDav) && std::strncmp(name, kDav, std::strlen(kDav)) == 0 &&
           std::strcmp(space + 1, local) == 0;
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char**) {
    auto& r = *static_cast<Reader*>(data);
    if (++r.depth > r.limits->maxDepth) return r.Stop("the answer is nested deeper than " + std::to_string(r.limits->maxDepth));
    if (IsDav(name, "response")) ++r.responses;
    if (r.responses > 1) return;   // only the first response counts
    if (r.inResourceType > 0) {
        ++r.inResourceType;
        if (r.inResourceType == 2 && IsDav(name, "collection")) r.result.collection = true;
    } else if (IsDav(name, "resourcetype")) {
        r.inResourceType = 1;
    } else if (IsDav(name, "getetag") && !r.sawETag) {
        r.inETag = r.sawETag = true;
    }
}

void XMLCALL End(void* data, const XML_Char*) {
    auto& r = *static_cast<Reader*>(data);
    --r.depth;
    if (r.inResourceType > 0) --r.inResourceType;
    r.inETag = false;
}

void XMLCALL Text(void* data, const XML_Char* text, int length) {
    auto& r = *static_cast<Reader*>(data);
    if (!r.inETag) return;
    if (r.result.etag.size() + static_cast<size_t>(length) > r.limits->maxETagBytes + 4096)
        return r.Stop("the ETag is longer than " + std::to_string(r.limits->maxETagBytes) + " bytes");
    r.result.etag.append(text, static_cast<size_t>(length));
}

void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<Reader*>(data)->Stop("the answer declares a document type, which a WebDAV answer never needs");
}

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

DavProperties ReadPropfindAnswer(const std::string& xml, const DavXmlLimits& limits) {
    Reader r;
    r.limits = &limits;
    if (xml.size() > limits.maxBytes) {
        r.result.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return r.result;
    }
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreateNS("UTF-8", ' '), XML_ParserFree);
    if (!parser) {
        r.result.error = "no memory for the XML parser";
        return r.result;
    }
    r.parser = parser.get();
    XML_SetUserData(r.parser, &r);
    XML_SetElementHandler(r.parser, Start, End);
    XML_SetCharacterDataHandler(r.parser, Text);
    XML_SetStartDoctypeDeclHandler(r.parser, Doctype);
    XML_SetParamEntityParsing(r.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(r.parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    if (!r.result.error.empty()) return r.result;
    if (status != XML_STATUS_OK) {
        r.result.error = std::string("the answer is not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(r.parser)) +
                         " at line " + std::to_string(XML_GetCurrentLineNumber(r.parser)) + ")";
        return r.result;
    }
    if (r.responses == 0) {
        r.result.error = "the answer holds no DAV:response";
        return r.result;
    }
    r.result.etag = Trimmed(r.result.etag);
    if (r.result.etag.size() > limits.maxETagBytes) {
        r.result.error = "the ETag is longer than " + std::to_string(limits.maxETagBytes) + " bytes";
        r.result.etag.clear();
        return r.result;
    }
    r.result.ok = true;
    return r.result;
}

bool IsSendableETag(const std::string& etag) {
    for (unsigned char c : etag)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace platform
