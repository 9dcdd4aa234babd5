/* libcurl's easy interface over the browser's fetch (see include/curl/curl.h). */
#include <curl/curl.h>

#include <emscripten/fetch.h>

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

/* The state behind a CURL handle, set option by option and read when the request is performed. It
   owns its copies of url and method; body, headers and writeTarget are the caller's pointers and
   must stay valid until the request is done. */
struct PurrfallFetchTransfer {
    char* url;
    char* method; /* NULL: GET, or POST when there are post fields */
    const char* body;
    curl_off_t bodySize; /* -1: strlen(body) */
    long timeoutMs;
    struct curl_slist* headers;
    curl_write_callback write;
    void* writeTarget;
    /* Answer status of the latest request, 0 while there is none. */
    long status;
};

/* Gives NULL for a NULL text as well as when memory runs out; for the method, NULL means the
   default is chosen later. */
static char* Copy(const char* text) {
    if (!text) return NULL;
    size_t size = strlen(text) + 1;
    char* copy = malloc(size);
    if (copy) memcpy(copy, text, size);
    return copy;
}

CURLcode curl_global_init(long flags) {
    (void)flags;
    return CURLE_OK;
}

CURL* curl_easy_init(void) {
    CURL* curl = calloc(1, sizeof(CURL));
    /* Zero would mean an empty body, so the "use strlen" mark has to be set after clearing; the
       reset below does the same. */
    if (curl) curl->bodySize = -1;
    return curl;
}

/* Puts the handle back to its fresh state and keeps it usable. Only url and method are freed,
   since the body and the header list belong to the caller. */
void curl_easy_reset(CURL* curl) {
    if (!curl) return;
    free(curl->url);
    free(curl->method);
    memset(curl, 0, sizeof *curl);
    curl->bodySize = -1;
}

void curl_easy_cleanup(CURL* curl) {
    curl_easy_reset(curl);
    free(curl);
}

/* Each case reads its argument with the exact type the option takes, so callers must pass a real
   long or curl_off_t where one is expected, not an int. */
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    if (!curl) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code = CURLE_OK;
    switch (option) {
        case CURLOPT_URL:
            free(curl->url);
            curl->url = Copy(va_arg(args, const char*));
            break;
        case CURLOPT_CUSTOMREQUEST:
            free(curl->method);
            curl->method = Copy(va_arg(args, const char*));
            break;
        case CURLOPT_HTTPGET:
            /* Dropping the body lets a handle that has posted before send a plain GET. A zero
               argument changes nothing. */
            if (va_arg(args, long)) {
                free(curl->method);
                curl->method = Copy("GET");
                curl->body = NULL;
            }
            break;
        case CURLOPT_POSTFIELDS:
            curl->body = va_arg(args, const char*);
            /* Only the pointer is kept. Setting a body also turns the request into a POST, unless
               a method was set. */
            break;
        case CURLOPT_POSTFIELDSIZE_LARGE:
            curl->bodySize = va_arg(args, curl_off_t);
            break;
        case CURLOPT_HTTPHEADER:
            curl->headers = va_arg(args, struct curl_slist*);
            break;
        case CURLOPT_WRITEFUNCTION:
            curl->write = va_arg(args, curl_write_callback);
            break;
        case CURLOPT_WRITEDATA:
            curl->writeTarget = va_arg(args, void*);
            break;
        case CURLOPT_TIMEOUT_MS:
            curl->timeoutMs = va_arg(args, long);
            break;
        /* These options are accepted and their values ignored, so code written for libcurl does
           not see a failure. */
        case CURLOPT_CONNECTTIMEOUT_MS: /* the browser has one time-out for the whole request */
        case CURLOPT_FOLLOWLOCATION:    /* the browser follows redirects itself */
        case CURLOPT_MAXREDIRS:
        case CURLOPT_NOSIGNAL:
            (void)va_arg(args, long);
            break;
        case CURLOPT_CAINFO:        /* certificates are the browser's */
        case CURLOPT_PROTOCOLS_STR: /* fetch speaks http and https only */
            (void)va_arg(args, const char*);
            break;
        default:
            code = CURLE_UNKNOWN_OPTION;
            break;
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_perform(CURL* curl) {
    if (!curl || !curl->url) return CURLE_FAILED_INIT;
    /* A path starting with / is let through too, for the browser to resolve against the page's own
       address. */
    if (strncmp(curl->url, "http://", 7) != 0 && strncmp(curl->url, "https://", 8) != 0 &&
        curl->url[0] != '/')
        return CURLE_UNSUPPORTED_PROTOCOL;
    curl->status = 0;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const char* method = curl->method ? curl->method : (curl->body ? "POST" : "GET");
    /* The attributes start zeroed and one byte is left over, so the method is terminated even when
       it is cut short. */
    strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    /* On the calling worker thread, waiting for the answer, as curl_easy_perform does. */
    attr.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = curl->timeoutMs > 0 ? (unsigned long)curl->timeoutMs : 0;
    /* "Name: value" lines become the name, value pairs fetch takes. */
    size_t count = 0;
    for (struct curl_slist* h = curl->headers; h; h = h->next) ++count;
    /* Two slots a header and one more for the NULL that ends the list: two headers take five
       slots. As calloc clears them, the list still ends properly when lines are skipped. */
    char** headers = calloc(count * 2 + 1, sizeof(char*));
    if (!headers) return CURLE_OUT_OF_MEMORY;
    size_t at = 0;
    for (struct curl_slist* h = curl->headers; h; h = h->next) {
        /* Splits at the first colon, so a value may contain more of them: "Accept: text/html"
           becomes "Accept" and "text/html". A line without a colon is left out. */
        char* colon = strchr(h->data, ':');
        if (!colon) continue;
        headers[at] = strndup(h->data, (size_t)(colon - h->data));
        const char* value = colon + 1;
        while (*value == ' ') ++value;
        headers[at + 1] = Copy(value);
        at += 2;
    }
    attr.requestHeaders = (const char* const*)headers;
    if (curl->body) {
        attr.requestData = curl->body;
        /* Without a size the body ends at its first zero byte, so binary data needs its size set. */
        attr.requestDataSize = curl->bodySize >= 0 ? (size_t)curl->bodySize : strlen(curl->body);
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, curl->url);
    /* The request is synchronous and over by now, so the header copies can go. Only the slots up
       to at were filled. */
    for (size_t i = 0; i < at; ++i) free(headers[i]);
    free(headers);
    if (!fetch) return CURLE_COULDNT_CONNECT;
    /* Any status other than 0 counts as success here, 404 and 500 included, and the answer's body
       is still delivered. Callers ask curl_easy_getinfo for the status. */
    CURLcode code = CURLE_OK;
    /* Status 0: no answer (refused, offline, blocked by the browser, timed out). */
    curl->status = fetch->status;
    if (fetch->status == 0) {
        code = CURLE_COULDNT_CONNECT;
    } else if (curl->write && fetch->numBytes > 0) {
        /* The callback gets the whole answer in one call. Returning fewer bytes than it was given
           reports a write error. */
        size_t taken = curl->write((char*)fetch->data, 1, (size_t)fetch->numBytes, curl->writeTarget);
        if (taken != (size_t)fetch->numBytes) code = CURLE_WRITE_ERROR;
    }
    /* The data belongs to the fetch, so it is closed only after the callback has used it. */
    emscripten_fetch_close(fetch);
    return code;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    if (!curl) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    CURLcode code = CURLE_OK;
    /* The response code is the one value supported; its argument must point to a long. */
    if (info == CURLINFO_RESPONSE_CODE)
        *va_arg(args, long*) = curl->status;
    else
        code = CURLE_UNKNOWN_OPTION;
    va_end(args);
    return code;
}

/* Percent-encodes every byte except letters, digits and - . _ ~, so a two-byte é becomes %C3%A9. A
   length of 0 means the text is measured with strlen. The caller frees the result with curl_free. */
char* curl_easy_escape(CURL* curl, const char* text, int length) {
    (void)curl;
    size_t size = length > 0 ? (size_t)length : strlen(text);
    /* In the worst case each byte becomes three, plus the ending zero. */
    char* out = malloc(size * 3 + 1);
    if (!out) return NULL;
    static const char hex[] = "0123456789ABCDEF";
    size_t at = 0;
    for (size_t i = 0; i < size; ++i) {
        /* Unsigned, because a negative char would give a negative index into the digits. */
        unsigned char c = (unsigned char)text[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out[at++] = (char)c;
        } else {
            out[at++] = '%';
            out[at++] = hex[c >> 4];
            out[at++] = hex[c & 15];
        }
    }
    out[at] = '\0';
    return out;
}

void curl_free(void* pointer) {
    free(pointer);
}

/* Adds a copy of the text at the end, keeping the order, and returns the head; a NULL list starts
   a new one. If the item cannot be allocated the result is NULL and the old list is untouched, so
   the caller should keep its pointer until it has checked. */
struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    struct curl_slist* item = calloc(1, sizeof *item);
    if (!item) return NULL;
    item->data = Copy(text);
    if (!list) return item;
    struct curl_slist* last = list;
    while (last->next) last = last->next;
    last->next = item;
    return list;
}

void curl_slist_free_all(struct curl_slist* list) {
    while (list) {
        /* Read before the item is freed, as it cannot be read afterwards. */
        struct curl_slist* next = list->next;
        free(list->data);
        free(list);
        list = next;
    }
}
