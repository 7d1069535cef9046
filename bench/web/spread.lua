-- Each request asks for one of many distinct addresses, read from the file
-- named by the first script argument (one path a line), chosen at random:
-- what a crowd of visitors asks, rather than one page again and again.
local paths = {}

function init(args)
    for line in io.lines(args[1]) do
        paths[#paths + 1] = line
    end
    math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)") or "0", 16) % 100000)
end

function request()
    return wrk.format("GET", paths[math.random(#paths)])
end
