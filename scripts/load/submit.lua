-- wrk script: each connection (run one per thread) sends a handshake, then a submission with
-- the token it got, and so on; done() prints how many submissions were answered OK.
local alphabet = "H7KQ2XMDR9TBW4ZCFN5JVP3GLYS8E6UA"

-- The game's text codec: 8 bits a byte, filler zeros in front, 5 bits a symbol.
local function encode(text)
    local bits = {}
    for i = 1, #text do
        local c = text:byte(i)
        for b = 7, 0, -1 do
            bits[#bits + 1] = math.floor(c / 2 ^ b) % 2
        end
    end
    local pad = (5 - #bits % 5) % 5
    local all = {}
    for i = 1, pad do all[i] = 0 end
    for i = 1, #bits do all[pad + i] = bits[i] end
    local out = {}
    for i = 1, #all, 5 do
        local v = all[i] * 16 + all[i + 1] * 8 + all[i + 2] * 4 + all[i + 3] * 2 + all[i + 4]
        out[#out + 1] = alphabet:sub(v + 1, v + 1)
    end
    return table.concat(out)
end

local threads = {}

function setup(thread)
    thread:set("id", #threads)
    table.insert(threads, thread)
end

function init(args)
    token = nil
    sent = 0
    ok = 0
    refused = 0
end

function request()
    if token then
        sent = sent + 1
        local p = "type=0|name=L" .. id .. "_" .. sent .. "|score=" .. sent .. "|key=V|p=" .. token .. "|add=|z="
        p = p .. string.rep("0", (5 - #p % 5) % 5)
        return wrk.format("GET", "/cgi/version.pl?hs&prg=Vorlatch&inf=" .. encode(p))
    end
    return wrk.format("GET", "/cgi/version.pl?version&prg=Vorlatch")
end

function response(status, headers, body)
    if token then
        if body == "OK" then ok = ok + 1 else refused = refused + 1 end
        token = nil
    else
        local fields = {}
        for field in string.gmatch(body, "([^|]*)|") do fields[#fields + 1] = field end
        token = fields[5]
    end
end

function done(summary, latency, requests)
    local stored, bad = 0, 0
    for _, t in ipairs(threads) do
        stored = stored + t:get("ok")
        bad = bad + t:get("refused")
    end
    io.write(string.format("stored %d refused %d\n", stored, bad))
end
